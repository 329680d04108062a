#include "agents/wdatos.h"

#include "agents/agents_support.h"
#include "agents/pcuit_mod.h"
#include "agents/wagentes.h"
#include "agents/wlocalidad.h"
#include "frame/picture_box.h"
#include "runtime/app_database.h"
#include "runtime/messages.h"
#include "runtime/qv_stdfu_mod.h"
#include "runtime/qv_stdfu_mod_settings.h"
#include "runtime/qvdcjet.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using agents_support::trimRight;

namespace {

const QString CuitPicture = QStringLiteral("##-########-0;-#-########-0");
const QString DatePicture = QStringLiteral("dd/mm/yyyy");
const QString HeadingStyle = QStringLiteral(
    "color: white; background: #34577e; font-family: 'DejaVu Sans', Tahoma; font-weight: bold; "
    "padding: 2px 8px;");
const QString AdscriptoTitle = QStringLiteral("D a t o s   d e l   A d s c r i p t o");
const QString TitularTitle = QStringLiteral("D a t o s   d e l   T i t u l a r");
const QString AgentHint = QStringLiteral(
    "Ingrese Nro Agente según figura en su último Acuse de Recibo de Declaración Jurada!");

// A focus change caused by a message box or a popup is no leaving of the field.
bool realLeave(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

WDATOS::WDATOS()
    : ParamPanel(QStringLiteral("WDATOS"), Menu::None, true)
{
    setWindowTitle(QStringLiteral("Datos del Agente"));
    m_localities = std::make_unique<QVDCJET>();
    buildControls();
}

WDATOS::~WDATOS() = default;

int WDATOS::QVObjDsp(QString &frAV40Maeage, qint16 &frAV34Xdatos)
{
    WDatosParams p { frAV40Maeage, frAV34Xdatos };
    const int result = QVObjDsp(p);
    frAV40Maeage = p.frAV40Maeage;
    frAV34Xdatos = p.frAV34Xdatos;
    return result;
}

void WDATOS::buildControls()
{
    int labels = 0;
    auto label = [&](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("lbl%1").arg(++labels));
        return l;
    };
    auto heading = [&](const QString &text) {
        QLabel *l = label(text);
        l->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(HeadingStyle));
        return l;
    };
    auto edit = [&](const QString &name, int chars, bool right = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(chars);
        const int perChar = std::max(e->fontMetrics().horizontalAdvance(QLatin1Char('0')),
            e->fontMetrics().averageCharWidth() + 1);
        e->setFixedWidth(std::max(30, perChar * chars + 14));
        if (right)
            e->setAlignment(Qt::AlignRight);
        m_inputs << e;
        return e;
    };
    auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        h->setSpacing(6);
        for (QWidget *w : widgets) {
            if (w)
                h->addWidget(w);
            else
                h->addSpacing(14);
        }
        h->addStretch(1);
        return h;
    };
    auto fixedLabel = [&](const QString &text, int width) {
        QLabel *l = label(text);
        l->setFixedWidth(width);
        return l;
    };
    const int firstColumn
        = fontMetrics().horizontalAdvance(QStringLiteral("Nro Inscrip Ing Brutos")) + 12;
    auto selectAllOnChange = [](QLineEdit *e) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e] { e->selectAll(); });
    };

    // D a t o s   d e l   A g e n t e
    m_agente = edit(QStringLiteral("edtQVVMaeagente"), 10);
    auto *nombre = edit(QStringLiteral("edtQVVMaenombre"), 40);
    m_cuit = edit(QStringLiteral("edtQVVMaecuit"), 13, true);
    m_titAds = edit(QStringLiteral("edtQVVMaetit_ads"), 2);
    auto *nroReg = edit(QStringLiteral("edtQVVMaenroreg"), 3, true);
    auto *let = edit(QStringLiteral("edtQVVMaelet"), 2);
    auto *rec = edit(QStringLiteral("edtQVVMaerec"), 1, true);
    auto *reg = edit(QStringLiteral("edtQVVMaereg"), 6, true);
    m_fecIni = edit(QStringLiteral("edtQVVMaefecini"), 10);
    m_calle = edit(QStringLiteral("edtQVVMaecalle"), 30);
    auto *puerta = edit(QStringLiteral("edtQVVMaepuerta"), 5, true);
    auto *piso = edit(QStringLiteral("edtQVVMaepiso"), 3);
    auto *dpto = edit(QStringLiteral("edtQVVMaedpto"), 3);
    auto *ofic = edit(QStringLiteral("edtQVVMaeofic"), 3);
    m_search = new QPushButton(this);
    m_search->setObjectName(QStringLiteral("qvBtn41"));
    m_search->setAutoDefault(false);
    m_search->setFocusPolicy(Qt::NoFocus);
    m_search->setFixedSize(30, 26);
    m_locPos = edit(QStringLiteral("edtQVVLocpos"), 10);
    auto *prov = edit(QStringLiteral("edtQVVLocprov"), 2, true);
    prov->setReadOnly(true);
    prov->setFocusPolicy(Qt::NoFocus);
    m_localidad = new QComboBox(this);
    m_localidad->setObjectName(QStringLiteral("dynQVVLoccod"));
    m_localidad->setMinimumContentsLength(24);
    m_localidad->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Always locked: it shows the locality that the postal code or the picker chose.
    m_localidad->setFocusPolicy(Qt::NoFocus);
    m_localidad->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tel = edit(QStringLiteral("edtQVVMaetel"), 15);
    auto *mail = edit(QStringLiteral("edtQVVMaemail"), 60);
    mail->setFixedWidth(nombre->width());

    // O t r o s   D a t o s
    auto *titulo = new QLineEdit(this);
    titulo->setObjectName(QStringLiteral("edtQVVTitulo"));
    titulo->setMaxLength(37);
    titulo->setReadOnly(true);
    titulo->setFocusPolicy(Qt::NoFocus);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setFrame(false);
    titulo->setStyleSheet(QStringLiteral("QLineEdit { %1 font-size: 9.75pt; }").arg(HeadingStyle));
    titulo->setFixedWidth(titulo->fontMetrics().averageCharWidth() * 46 + 20);
    auto *tnom = edit(QStringLiteral("edtQVVMaetnom"), 40);
    m_tCuit = edit(QStringLiteral("edtQVVMaetcuit"), 13, true);
    auto *tipo = edit(QStringLiteral("edtQVVMaetipo"), 1);
    tipo->setReadOnly(true);
    auto *tagente = edit(QStringLiteral("edtQVVMaetagente"), 10);

    // P a r á m e t r o s
    m_escNro = edit(QStringLiteral("edtQVVMaeescnro"), 6, true);
    m_escAno = edit(QStringLiteral("edtQVVMaeescano"), 4, true);
    m_bolPago = edit(QStringLiteral("edtQVVMaebolpago"), 4, true);
    auto *escBNro = edit(QStringLiteral("edtQVVMaeescbnro"), 6, true);
    m_escBAno = edit(QStringLiteral("edtQVVMaeescbano"), 4, true);
    m_consNro = edit(QStringLiteral("edtQVVMaeconsnro"), 6, true);
    m_consAno = edit(QStringLiteral("edtQVVMaeconsano"), 4, true);

    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("Grabo"));
    m_refresh = new QPushButton(this);
    m_refresh->setObjectName(QStringLiteral("Btn_refresh"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_cancel"));
    for (QPushButton *b : { m_save, m_refresh, m_cancel }) {
        b->setAutoDefault(false);
        b->setMinimumSize(72, 34);
    }

    auto *blueT = label(QStringLiteral("T"));
    auto *slash = label(QStringLiteral("/"));
    auto *blueA = label(QStringLiteral("A"));
    for (QLabel *l : { blueT, slash, blueA })
        l->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; font-weight: bold; }"));

    auto *form = new QVBoxLayout;
    form->setSpacing(6);
    form->addWidget(heading(QStringLiteral("D a t o s    d e l    A g e n t e")));
    form->addLayout(row({ fixedLabel(QStringLiteral("Nro. Agente "), firstColumn), m_agente,
        nullptr, label(QStringLiteral("Apellido y Nombre")), nombre }));
    form->addLayout(row({ fixedLabel(QStringLiteral("C.U.I.T."), firstColumn), m_cuit, nullptr,
        label(QStringLiteral("Titular/Adscripto")), m_titAds, blueT, slash, blueA, nullptr,
        label(QStringLiteral("Registro Nro")), nroReg }));
    form->addLayout(row({ fixedLabel(QStringLiteral("Nro Inscrip Ing Brutos"), firstColumn), let,
        label(QStringLiteral("-")), rec, label(QStringLiteral("-")), reg, nullptr,
        label(QStringLiteral("Fecha Inicio Agente")), m_fecIni }));
    form->addLayout(row({ fixedLabel(QStringLiteral("Calle"), firstColumn), m_calle, nullptr,
        label(QStringLiteral("Nro")), puerta, label(QStringLiteral("Piso")), piso,
        label(QStringLiteral("Dpto")), dpto, label(QStringLiteral("Ofic")), ofic }));
    {
        auto *postal = new QHBoxLayout;
        postal->setSpacing(4);
        postal->addWidget(label(QStringLiteral("Cód. Postal")), 1);
        postal->addWidget(m_search);
        auto *holder = new QWidget(this);
        holder->setLayout(postal);
        postal->setContentsMargins(0, 0, 0, 0);
        holder->setFixedWidth(firstColumn);
        form->addLayout(row({ holder, m_locPos, nullptr, label(QStringLiteral("Prov.")), prov,
            nullptr, label(QStringLiteral("Localidad")), m_localidad }));
    }
    form->addLayout(row({ fixedLabel(QStringLiteral("Teléfono"), firstColumn), tel, nullptr,
        label(QStringLiteral("E-Mail")), mail }));

    form->addSpacing(4);
    form->addWidget(heading(QStringLiteral("O t r o s    D a t o s")));
    {
        auto *h = new QHBoxLayout;
        h->addStretch(1);
        h->addWidget(titulo);
        h->addStretch(1);
        form->addLayout(h);
    }
    form->addLayout(row({ fixedLabel(QStringLiteral("Apellido y Nombre"), firstColumn), tnom,
        nullptr, label(QStringLiteral("C.U.I.T.")), m_tCuit }));
    form->addLayout(row({ fixedLabel(QStringLiteral("Titular/Adscripto"), firstColumn), tipo,
        nullptr, label(QStringLiteral("Nro Agente")), tagente }));

    form->addSpacing(4);
    form->addWidget(heading(QStringLiteral("P a r á m e t r o s")));
    {
        auto *g = new QGridLayout;
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(6);
        g->addWidget(label(QStringLiteral("Número")), 0, 2, Qt::AlignCenter);
        g->addWidget(label(QStringLiteral("Año")), 0, 3, Qt::AlignCenter);
        g->addWidget(fixedLabel(QStringLiteral("Ultimo Nro Escritura"), firstColumn), 1, 0);
        g->addWidget(label(QStringLiteral("A")), 1, 1);
        g->addWidget(m_escNro, 1, 2);
        g->addWidget(m_escAno, 1, 3);
        g->addWidget(label(QStringLiteral("Ultimo Nro Boleta Pago")), 1, 5);
        g->addWidget(m_bolPago, 1, 6);
        g->addWidget(fixedLabel(QStringLiteral("Ultimo Nro Escritura"), firstColumn), 2, 0);
        g->addWidget(label(QStringLiteral("B")), 2, 1);
        g->addWidget(escBNro, 2, 2);
        g->addWidget(m_escBAno, 2, 3);
        g->addWidget(label(QStringLiteral("Ultimo Nro Constancia - Año")), 2, 5);
        g->addWidget(m_consNro, 2, 6);
        g->addWidget(m_consAno, 2, 7);
        g->setColumnMinimumWidth(4, 20);
        g->setColumnStretch(8, 1);
        form->addLayout(g);
    }
    form->addStretch(1);

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Rect1"));
    strip->setStyleSheet(QStringLiteral("QFrame#Rect1 { background: #c8c8c8; }"));
    auto *buttons = new QVBoxLayout(strip);
    buttons->setContentsMargins(8, 10, 8, 10);
    buttons->addWidget(m_save);
    buttons->addWidget(m_refresh);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(form, 1);
    layout->addWidget(strip);

    // The variables behind the fields, in screen order.
    const QString upper = QStringLiteral(">");
    bindText(m_agente, &m_MaeAgente, upper);
    bindText(nombre, &m_MaeNombre, upper);
    bindCurrency(m_cuit, &m_MaeCuit, 11, 0, CuitPicture);
    bindText(m_titAds, &m_MaeTit_ads, upper);
    bindInteger(nroReg, &m_MaeNroReg, 3, QStringLiteral("##0;-#0"));
    bindText(let, &m_MaeLet, upper);
    bindInteger(rec, &m_MaeRec, 1, QStringLiteral("0"));
    bindLong(reg, &m_MaeReg, 6, QStringLiteral("#####0;-####0"));
    m_dateField = bindDate(m_fecIni, &m_MaeFecIni, DatePicture);
    bindText(m_calle, &m_MaeCalle, upper);
    bindLong(puerta, &m_MaePuerta, 5, QStringLiteral("####0;-###0"));
    bindText(piso, &m_MaePiso);
    bindText(dpto, &m_MaeDpto);
    bindText(ofic, &m_MaeOfic);
    bindText(m_locPos, &m_LocPos);
    bindInteger(prov, &m_LocProv, 2, QStringLiteral("#0;-0"));
    bindList(
        m_localidad, &m_LocCod, [this] { return m_localities->Value().toInt64(); },
        [this](qint64 code) { m_localities->SetIdx(Variant::integer(qint16(code))); });
    bindText(tel, &m_MaeTel);
    bindText(mail, &m_MaeMail);
    bindText(titulo, &m_title);
    bindText(tnom, &m_MaeTNom);
    bindCurrency(m_tCuit, &m_MaeTCuit, 11, 0, CuitPicture);
    bindText(tipo, &m_MaeTipo);
    bindText(tagente, &m_MaeTAgente, upper);
    bindLong(m_escNro, &m_MaeEscNro, 6, QStringLiteral("#####0;-####0"));
    bindInteger(m_escAno, &m_MaeEscAno, 4, QStringLiteral("###0;-##0"));
    bindInteger(m_bolPago, &m_MaeBolPago, 4, QStringLiteral("###0;-##0"));
    bindLong(escBNro, &m_MAEESCBNRO, 6, QStringLiteral("#####0;-####0"));
    bindInteger(m_escBAno, &m_MAEESCBANO, 4, QStringLiteral("###0;-##0"));
    bindLong(m_consNro, &m_MaeConsNro, 6, QStringLiteral("#####0;-####0"));
    bindInteger(m_consAno, &m_MaeConsAno, 4, QStringLiteral("###0;-##0"));

    // After the bindings: the upper-casing of a typed letter resets the selection first.
    for (QLineEdit *e : { m_titAds, let, rec, tipo })
        selectAllOnChange(e);

    connect(
        m_search, &QPushButton::clicked, this, [this] { guarded([this] { searchLocality(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { guarded([this] { refreshForm(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Leaving without saving: the check of the field just left no longer matters.
        m_pending = Rule::None;
        guarded([this] { requestExit(); });
    });

    setFixedSize(sizeHint().expandedTo(QSize(692, 457)));
}

void WDATOS::initAll()
{
    m_MaeAgente.clear();
    m_MaeNombre.clear();
    m_MaeTit_ads.clear();
    m_MaeLet.clear();
    m_MaeCalle.clear();
    m_MaePiso.clear();
    m_MaeDpto.clear();
    m_MaeOfic.clear();
    m_LocPos.clear();
    m_LocDes.clear();
    m_MaeTel.clear();
    m_MaeMail.clear();
    m_title.clear();
    m_MaeTNom.clear();
    m_MaeTipo.clear();
    m_MaeTAgente.clear();
    m_MaeCuit = m_MaeTCuit = Currency();
    m_MaeNroReg = m_MaeRec = m_MaeReg = m_MaePuerta = m_LocProv = m_LocCod = 0;
    m_MaeEscNro = m_MaeEscAno = m_MaeBolPago = m_MAEESCBNRO = m_MAEESCBANO = 0;
    m_MaeConsNro = m_MaeConsAno = 0;
    m_MaeFecIni = EmptyDate;
    m_pending = Rule::None;
    m_locPosOnEntry.clear();
    params = WDatosParams();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
    Panel::setButtonPicture(m_save, QStringLiteral(".\\Grabar.jpg"), QStringLiteral("Grabar"));
    Panel::setButtonPicture(
        m_refresh, QStringLiteral(".\\Refrescar1.jpg"), QStringLiteral("Actualizar"));
    Panel::setButtonPicture(
        m_cancel, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"));
    Panel::setButtonPicture(m_search, QStringLiteral(".\\Buscar4.jpg"), QStringLiteral("..."));
    if (!m_search->icon().isNull())
        m_search->setIconSize(QSize(20, 20));
}

void WDATOS::fillLocalities()
{
    m_localities->SourceControl(m_localidad);
    m_localities->SourceDB(AppDb());
    m_localities->SourceTbl(QStringLiteral("LOCALIDAD"));
    m_localities->SourceKey(QStringLiteral("LocCod"));
    m_localities->SourceField(QStringLiteral("LocDes"));
    m_localities->Sorted(true);
    m_localities->FillControl();
}

void WDATOS::onStart()
{
    fillLocalities();
    for (QLineEdit *e : std::as_const(m_inputs))
        e->setEnabled(true);
    m_save->setToolTip(QStringLiteral("Grabar"));
    m_refresh->setToolTip(QStringLiteral("Actualizar pantalla"));
    m_cancel->setToolTip(QStringLiteral("Cancelar"));
    m_MaeAgente = params.frAV40Maeage;
    display();
    if (params.frAV34Xdatos == agent_form::ModifyAgent) {
        agent_form::Values v = values();
        callProcedure([&] { agent_form::loadForModify(params.frAV40Maeage, v); });
        setValues(v);
        for (QLineEdit *e : { m_bolPago, m_consAno, m_consNro, m_escAno, m_escNro, m_agente })
            e->setReadOnly(true);
        setSectionTitle();
    }
    display();
}

void WDATOS::onRefresh()
{
    display();
}

agent_form::Values WDATOS::values() const
{
    agent_form::Values v;
    PGRABAMAE_MOD::Agent &a = v.agent;
    a.MaeAgente = m_MaeAgente;
    a.MaeBolPago = qint16(m_MaeBolPago);
    a.MaeCalle = m_MaeCalle;
    a.MaeConsAno = qint16(m_MaeConsAno);
    a.MaeConsNro = qint32(m_MaeConsNro);
    a.MaeCuit = m_MaeCuit;
    a.MaeDpto = m_MaeDpto;
    a.MaeEscAno = qint16(m_MaeEscAno);
    a.MaeEscNro = qint32(m_MaeEscNro);
    a.MaeFecIni = m_MaeFecIni;
    a.MaeLet = m_MaeLet;
    a.MaeMail = m_MaeMail;
    a.MaeNombre = m_MaeNombre;
    a.MaeNroReg = qint16(m_MaeNroReg);
    a.MaeOfic = m_MaeOfic;
    a.MaePiso = m_MaePiso;
    a.MaePuerta = qint32(m_MaePuerta);
    a.MaeRec = qint16(m_MaeRec);
    a.MaeReg = qint32(m_MaeReg);
    a.MaeTel = m_MaeTel;
    a.MaeTit_ads = m_MaeTit_ads;
    a.LocCod = qint16(m_LocCod);
    a.MaeTAgente = m_MaeTAgente;
    a.MaeTCuit = m_MaeTCuit;
    a.MaeTipo = m_MaeTipo;
    a.MaeTNom = m_MaeTNom;
    a.MAEESCBANO = qint16(m_MAEESCBANO);
    a.MAEESCBNRO = qint32(m_MAEESCBNRO);
    v.LocPos = m_LocPos;
    v.LocDes = m_LocDes;
    v.LocProv = qint16(m_LocProv);
    return v;
}

void WDATOS::setValues(const agent_form::Values &v)
{
    const PGRABAMAE_MOD::Agent &a = v.agent;
    m_MaeAgente = a.MaeAgente;
    m_MaeBolPago = a.MaeBolPago;
    m_MaeCalle = a.MaeCalle;
    m_MaeConsAno = a.MaeConsAno;
    m_MaeConsNro = a.MaeConsNro;
    m_MaeCuit = a.MaeCuit;
    m_MaeDpto = a.MaeDpto;
    m_MaeEscAno = a.MaeEscAno;
    m_MaeEscNro = a.MaeEscNro;
    m_MaeFecIni = a.MaeFecIni;
    m_MaeLet = a.MaeLet;
    m_MaeMail = a.MaeMail;
    m_MaeNombre = a.MaeNombre;
    m_MaeNroReg = a.MaeNroReg;
    m_MaeOfic = a.MaeOfic;
    m_MaePiso = a.MaePiso;
    m_MaePuerta = a.MaePuerta;
    m_MaeRec = a.MaeRec;
    m_MaeReg = a.MaeReg;
    m_MaeTel = a.MaeTel;
    m_MaeTit_ads = a.MaeTit_ads;
    m_LocCod = a.LocCod;
    m_MaeTAgente = a.MaeTAgente;
    m_MaeTCuit = a.MaeTCuit;
    m_MaeTipo = a.MaeTipo;
    m_MaeTNom = a.MaeTNom;
    m_MAEESCBANO = a.MAEESCBANO;
    m_MAEESCBNRO = a.MAEESCBNRO;
    m_LocPos = v.LocPos;
    m_LocDes = v.LocDes;
    m_LocProv = v.LocProv;
}

WDATOS::Rule WDATOS::ruleOf(const QObject *control) const
{
    if (control == m_agente)
        return Rule::AgentCode;
    if (control == m_cuit)
        return Rule::Cuit;
    if (control == m_titAds)
        return Rule::TitAds;
    if (control == m_calle)
        return Rule::Street;
    if (control == m_locPos)
        return Rule::PostalCode;
    if (control == m_escAno)
        return Rule::YearA;
    if (control == m_tCuit)
        return Rule::TCuit;
    if (control == m_escBAno)
        return Rule::YearB;
    if (control == m_fecIni)
        return Rule::Date;
    return Rule::None;
}

bool WDATOS::eventFilter(QObject *watched, QEvent *event)
{
    // While a called panel is open (Working) the focus moves because the form is disabled and
    // enabled again: the user left no field.
    const bool leaving = event->type() == QEvent::FocusOut && !PromptOpen && !Working
        && realLeave(event) && ruleOf(watched) != Rule::None;
    if (event->type() == QEvent::FocusIn && watched == m_locPos && !PromptOpen)
        m_locPosOnEntry = m_LocPos;
    const QString typed = watched == m_fecIni ? m_fecIni->text() : QString();
    const bool result = WorkPanel::eventFilter(watched, event);
    if (leaving && isOpenPanel() && !ExitRequested) {
        if (watched == m_fecIni && fields()[m_dateField - 1].readError) {
            // An impossible date is no date: the field keeps what was typed for correction.
            m_MaeFecIni = EmptyDate;
            m_fecIni->setText(typed);
        }
        // The check runs once the focus has settled on the next control, as leaving a field
        // does; a button pressed meanwhile runs it first (runPendingExitRule).
        m_pending = ruleOf(watched);
        QMetaObject::invokeMethod(
            this, [this] { runPendingExitRule(); }, Qt::QueuedConnection);
    }
    return result;
}

void WDATOS::runPendingExitRule()
{
    const Rule rule = m_pending;
    m_pending = Rule::None;
    if (rule == Rule::None || !isOpenPanel() || ExitRequested)
        return;
    const bool wasRunning = EventRunning;
    EventRunning = true;
    runExitRule(rule);
    EventRunning = wasRunning;
    if (!wasRunning)
        checkExit();
}

void WDATOS::refreshAfterRule()
{
    RefreshRequested = true;
    StartRefresh = true;
    RefreshCycle();
}

void WDATOS::setSectionTitle()
{
    const QString t = trimRight(m_MaeTit_ads);
    if (t.isEmpty())
        return;
    if (t == QLatin1String("T")) {
        m_title = AdscriptoTitle;
        m_MaeTipo = QStringLiteral("A");
    } else {
        m_title = TitularTitle;
        m_MaeTipo = QStringLiteral("T");
    }
    display();
}

void WDATOS::checkCuit(Currency &cuit)
{
    // A CUIT of 0 is left for the save to refuse; a negative one is no CUIT either.
    if (cuit == Currency())
        return;
    int flag = 0;
    callProcedure([&] { PCUIT_MOD::Execute(cuit, flag); });
    if (flag == 0) {
        cuit = Currency();
        display();
        refreshAfterRule();
    }
}

void WDATOS::runExitRule(Rule rule)
{
    switch (rule) {
    case Rule::None:
        break;
    case Rule::AgentCode:
        messages::info(AgentHint);
        if (!agent_form::isAgentCode(m_MaeAgente)) {
            m_MaeAgente.clear();
            display();
            messages::info(QStringLiteral("Nro Agente Erróneo!"));
            refreshAfterRule();
        }
        break;
    case Rule::Cuit:
        checkCuit(m_MaeCuit);
        break;
    case Rule::TCuit:
        checkCuit(m_MaeTCuit);
        break;
    case Rule::TitAds: {
        const QString t = trimRight(m_MaeTit_ads);
        if (t != QLatin1String("T") && t != QLatin1String("A")) {
            m_MaeTit_ads.clear();
            display();
            messages::info(QStringLiteral("Ingreso Erróneo!"));
        }
        setSectionTitle();
        refreshAfterRule();
        break;
    }
    case Rule::Street:
        if (trimRight(m_MaeCalle).trimmed().isEmpty())
            messages::info(QStringLiteral("Ingrese Domicilio!"));
        break;
    case Rule::PostalCode: {
        agent_form::Values v = values();
        agent_form::PostalOutcome outcome = agent_form::PostalOutcome::Unchanged;
        callProcedure([&] { outcome = agent_form::postalCodeLeft(v, m_locPosOnEntry); });
        if (outcome == agent_form::PostalOutcome::Found) {
            m_LocCod = v.agent.LocCod;
            m_LocDes = v.LocDes;
            m_LocProv = v.LocProv;
            refreshAfterRule();
        } else if (outcome == agent_form::PostalOutcome::NotFound) {
            pickLocality();
        }
        m_locPosOnEntry = m_LocPos;
        break;
    }
    case Rule::YearA:
        if (m_MaeEscAno <= 2012)
            messages::info(
                QStringLiteral("Ingrese Año Escritura A. Debe ser mayor o igual a 2013"));
        break;
    case Rule::YearB:
        if (m_MAEESCBANO <= 2012)
            messages::info(
                QStringLiteral("Ingrese Año Escritura B. Debe ser mayor o igual a 2013"));
        break;
    case Rule::Date:
        if (m_MaeFecIni.isEmpty() && !m_fecIni->text().trimmed().isEmpty()) {
            messages::show(QStringLiteral("Fecha inválida"), QStringLiteral("Datos"));
            m_fecIni->setFocus(Qt::OtherFocusReason);
            m_fecIni->selectAll();
        }
        break;
    }
}

void WDATOS::pickLocality()
{
    // The field the user was going to: the form gets it back when the picker closes.
    QPointer<QWidget> back = QApplication::focusWidget();
    if (back && !isAncestorOf(back))
        back = nullptr;
    callAndReturn(
        [this] {
            WLocalidadParams p;
            p.frAV9Locpos = m_LocPos;
            p.frAV11Xforma = 1;
            p.frAV7Loccod = qint16(m_LocCod);
            p.frAV8Locdes = m_LocDes;
            p.frAV10Locpro = qint16(m_LocProv);
            WLOCALIDAD::QVObjDsp(p);
            m_LocPos = p.frAV9Locpos;
            m_LocCod = p.frAV7Loccod;
            m_LocDes = p.frAV8Locdes;
            m_LocProv = p.frAV10Locpro;
            m_locPosOnEntry = m_LocPos;
            // The picker may have added localities.
            fillLocalities();
        },
        true);
    if (back && back->isEnabled() && isOpenPanel())
        back->setFocus(Qt::OtherFocusReason);
}

void WDATOS::searchLocality()
{
    runPendingExitRule();
    ReadEditedFields();
    pickLocality();
}

bool WDATOS::readStartDate()
{
    // The date field still being edited: an impossible date becomes no date, its text kept.
    const QString typed = m_fecIni->text();
    int error = 0;
    const Date d = typed.trimmed().isEmpty()
        ? EmptyDate
        : qv_stdfu_mod::TextToDate(typed, DatePicture, m_MaeFecIni, error);
    m_MaeFecIni = error == 0 ? d : EmptyDate;
    return error == 0;
}

void WDATOS::save()
{
    runPendingExitRule();
    if (editMarker() == m_dateField) {
        readStartDate();
        setEditMarker(0);
    }
    ReadEditedFields();
    agent_form::Values v = values();
    bool stored = false;
    callProcedure([&] {
        stored = agent_form::save(params.frAV34Xdatos, v, [&] {
            setValues(v);
            display();
        });
    });
    setValues(v);
    if (stored)
        requestExit();
    else
        display();
}

void WDATOS::refreshForm()
{
    RefreshRequested = true;
    RefreshCycle();
}

void WDATOS::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !EventRunning) {
        m_cancel->click();
        return;
    }
    WorkPanel::keyPressEvent(event);
}
