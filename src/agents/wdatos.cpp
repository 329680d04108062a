/*
 * Edits one perception agent. Every field is bound to m_values, which holds the agent row plus the
 * locality fields shown beside it, and the rules are left to agent_form. The reference overload of
 * QVObjDsp copies the code and mode into params and back again. onStart fills the locality list;
 * in ModifyAgent mode it also loads the agent and locks the fields kept fixed. The handlers from
 * declareChecks then run as the user leaves the code, CUITs, titular, street, postal code and deed
 * years. A postal code that agent_form finds sets the locality, and an unknown one opens the
 * WLOCALIDAD picker. save closes the form only once agent_form::save reports the agent stored.
 */
#include "agents/wdatos.h"

#include "agents/agents_support.h"
#include "agents/pcuit_mod.h"
#include "agents/whole_text.h"
#include "agents/wlocalidad.h"
#include "runtime/data/app_database.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CuitPicture = QStringLiteral("##-########-0;-#-########-0");
const QString DatePicture = QStringLiteral("dd/mm/yyyy");
const QString Upper = QStringLiteral(">");
const QString HeadingStyle = QStringLiteral(
    "color: white; background: #34577e; font-family: 'DejaVu Sans', Tahoma; font-weight: bold; "
    "padding: 2px 8px;");

} // namespace

// The controls must exist before declareChecks attaches handlers to them.
WDATOS::WDATOS()
    : ParamPanel(QStringLiteral("WDATOS"), Menu::None, true)
{
    setWindowTitle(QStringLiteral("Datos del Agente"));
    buildControls();
    declareChecks();
}

WDATOS::~WDATOS() = default;

// Both the code and the mode go back to the caller as the panel left them.
int WDATOS::QVObjDsp(QString &MaeAgente, qint16 &mode)
{
    WDatosParams p { MaeAgente, mode };
    const int result = QVObjDsp(p);
    MaeAgente = p.MaeAgente;
    mode = p.mode;
    return result;
}

void WDATOS::buildControls()
{
    // Fields bind to members of m_values.agent by address. initAll resets m_values by assignment,
    // so those addresses stay the same.
    PGRABAMAE_MOD::Agent &a = m_values.agent;
    int labels = 0;
    auto label = [&](const char *text, int width = 0) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        // Labels are named lbl1, lbl2 and so on in the order they are made, so moving a label call
        // renames the later ones.
        l->setObjectName(QStringLiteral("lbl%1").arg(++labels));
        if (width > 0)
            l->setFixedWidth(width);
        return l;
    };
    auto heading = [&](const char *text) {
        QLabel *l = label(text);
        l->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(HeadingStyle));
        return l;
    };
    const QString Year = QStringLiteral("###0;-##0");
    const QString Six = QStringLiteral("#####0;-####0");

    m_agente = textField("edtQVVMaeagente", 10, &a.MaeAgente, Upper);
    auto *nombre = textField("edtQVVMaenombre", 40, &a.MaeNombre, Upper);
    // The names and the street show whole, even in the widest capitals.
    whole_text::fitLetters(*nombre, 40);
    m_cuit = moneyField("edtQVVMaecuit", 13, &a.MaeCuit, 11, 0, CuitPicture);
    m_titAds = textField("edtQVVMaetit_ads", 2, &a.MaeTit_ads, Upper);
    auto *nroReg = numberField("edtQVVMaenroreg", 3, &a.MaeNroReg, "##0;-#0");
    auto *let = textField("edtQVVMaelet", 2, &a.MaeLet, Upper);
    auto *rec = numberField("edtQVVMaerec", 1, &a.MaeRec, "0");
    auto *reg = numberField("edtQVVMaereg", 6, &a.MaeReg, Six);
    m_fecIni = dateField("edtQVVMaefecini", &a.MaeFecIni, DatePicture);
    m_calle = textField("edtQVVMaecalle", 30, &a.MaeCalle, Upper);
    whole_text::fitLetters(*m_calle, 30);
    auto *puerta = numberField("edtQVVMaepuerta", 5, &a.MaePuerta, "####0;-###0");
    auto *piso = textField("edtQVVMaepiso", 3, &a.MaePiso);
    auto *dpto = textField("edtQVVMaedpto", 3, &a.MaeDpto);
    auto *ofic = textField("edtQVVMaeofic", 3, &a.MaeOfic);
    m_search = addButton(QStringLiteral("qvBtn41"),
        { .handler = [this] { searchLocality(); },
            .picture = QStringLiteral(".\\Buscar4.jpg"),
            .text = QStringLiteral("...") });
    m_search->setFocusPolicy(Qt::NoFocus);
    m_search->setFixedSize(30, 26);
    // The picture is drawn at 20 x 20 inside the 30 x 26 button; with no picture the button shows
    // its text.
    if (!m_search->icon().isNull())
        m_search->setIconSize(QSize(20, 20));
    m_locPos = textField("edtQVVLocpos", 10, &m_values.LocPos);
    auto *prov = numberField("edtQVVLocprov", 2, &m_values.LocProv, "#0;-0");
    prov->setReadOnly(true);
    prov->setFocusPolicy(Qt::NoFocus);
    m_localidad = new QComboBox(this);
    m_localidad->setObjectName(QStringLiteral("dynQVVLoccod"));
    whole_text::fitLetters(*m_localidad, 30);
    // Always locked: it shows the locality that the postal code or the picker chose.
    m_localidad->setFocusPolicy(Qt::NoFocus);
    m_localidad->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The shown entry is tied to the agent's LocCod through the key list filled from LOCALIDAD.
    bindKeyList(m_localidad, m_localities, &a.LocCod);
    auto *tel = textField("edtQVVMaetel", 15, &a.MaeTel);
    auto *mail = textField("edtQVVMaemail", 60, &a.MaeMail);
    // The e-mail field takes the name field's width, already widened by fitLetters, though it
    // holds 60 characters.
    mail->setFixedWidth(nombre->width());

    auto *titulo = textField("edtQVVTitulo", 37, &m_title);
    titulo->setReadOnly(true);
    titulo->setFocusPolicy(Qt::NoFocus);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setFrame(false);
    titulo->setStyleSheet(QStringLiteral("QLineEdit { %1 font-size: 9.75pt; }").arg(HeadingStyle));
    titulo->setFixedWidth(titulo->fontMetrics().averageCharWidth() * 46 + 20);
    auto *tnom = textField("edtQVVMaetnom", 40, &a.MaeTNom);
    whole_text::fitLetters(*tnom, 40);
    m_tCuit = moneyField("edtQVVMaetcuit", 13, &a.MaeTCuit, 11, 0, CuitPicture);
    auto *tipo = textField("edtQVVMaetipo", 1, &a.MaeTipo);
    tipo->setReadOnly(true);
    auto *tagente = textField("edtQVVMaetagente", 10, &a.MaeTAgente, Upper);

    auto *escNro = numberField("edtQVVMaeescnro", 6, &a.MaeEscNro, Six);
    m_escAno = numberField("edtQVVMaeescano", 4, &a.MaeEscAno, Year);
    auto *bolPago = numberField("edtQVVMaebolpago", 4, &a.MaeBolPago, Year);
    auto *escBNro = numberField("edtQVVMaeescbnro", 6, &a.MAEESCBNRO, Six);
    m_escBAno = numberField("edtQVVMaeescbano", 4, &a.MAEESCBANO, Year);
    auto *consNro = numberField("edtQVVMaeconsnro", 6, &a.MaeConsNro, Six);
    auto *consAno = numberField("edtQVVMaeconsano", 4, &a.MaeConsAno, Year);
    // These become read-only once an existing agent is loaded: the code, the deed A number and
    // year, the last payment slip, and the constancia number and year. Deed B stays editable.
    m_lockedWhenModifying = { bolPago, consAno, consNro, m_escAno, escNro, m_agente };
    // After the bindings: the upper-casing of a typed letter resets the selection first.
    for (QLineEdit *e : { m_titAds, let, rec, tipo })
        connect(e, &QLineEdit::textEdited, e, [e] { e->selectAll(); });

    auto *save = addButton("Grabo", saveAction([this] { this->save(); }, "Grabar"));
    auto *refresh = addButton("Btn_refresh", refreshAction("Actualizar pantalla"));
    auto *cancel = addButton("Btn_cancel", cancelAction());

    // Every first-column caption and the postal block take the width of the longest caption plus
    // 12 px, so the fields after them line up.
    const int first
        = fontMetrics().horizontalAdvance(QStringLiteral("Nro Inscrip Ing Brutos")) + 12;
    auto *blueT = label("T");
    auto *slash = label("/");
    auto *blueA = label("A");
    for (QLabel *l : { blueT, slash, blueA })
        l->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; font-weight: bold; }"));

    auto *form = new QVBoxLayout;
    form->setSpacing(6);
    // Each row holds its widgets left to right, with a null entry leaving a 14 px gap. A closing
    // stretch keeps the row to the left.
    const auto row = [&](std::initializer_list<QWidget *> cells) {
        auto *h = new QHBoxLayout;
        h->setSpacing(6);
        for (QWidget *w : cells) {
            if (w)
                h->addWidget(w);
            else
                h->addSpacing(14);
        }
        h->addStretch(1);
        form->addLayout(h);
    };
    form->addWidget(heading("D a t o s    d e l    A g e n t e"));
    row({ label("Nro. Agente ", first), m_agente, nullptr, label("Apellido y Nombre"), nombre });
    row({ label("C.U.I.T.", first), m_cuit, nullptr, label("Titular/Adscripto"), m_titAds, blueT,
        slash, blueA, nullptr, label("Registro Nro"), nroReg });
    row({ label("Nro Inscrip Ing Brutos", first), let, label("-"), rec, label("-"), reg, nullptr,
        label("Fecha Inicio Agente"), m_fecIni });
    row({ label("Calle", first), m_calle, nullptr, label("Nro"), puerta, label("Piso"), piso,
        label("Dpto"), dpto, label("Ofic"), ofic });
    // The postal caption shares the first column with the search button, fixed to the same width
    // as the other captions.
    auto *postal = new QWidget(this);
    auto *postalRow = new QHBoxLayout(postal);
    postalRow->setContentsMargins(0, 0, 0, 0);
    postalRow->setSpacing(4);
    postalRow->addWidget(label("Cód. Postal"), 1);
    postalRow->addWidget(m_search);
    postal->setFixedWidth(first);
    row({ postal, m_locPos, nullptr, label("Prov."), prov, nullptr, label("Localidad"),
        m_localidad });
    row({ label("Teléfono", first), tel, nullptr, label("E-Mail"), mail });
    form->addSpacing(4);
    form->addWidget(heading("O t r o s    D a t o s"));
    auto *centred = new QHBoxLayout;
    centred->addWidget(titulo, 0, Qt::AlignHCenter);
    form->addLayout(centred);
    row({ label("Apellido y Nombre", first), tnom, nullptr, label("C.U.I.T."), m_tCuit });
    row({ label("Titular/Adscripto", first), tipo, nullptr, label("Nro Agente"), tagente });
    form->addSpacing(4);
    form->addWidget(heading("P a r á m e t r o s"));
    auto *g = new QGridLayout;
    g->setSpacing(6);
    g->addWidget(label("Número"), 0, 2, Qt::AlignCenter);
    g->addWidget(label("Año"), 0, 3, Qt::AlignCenter);
    // Each entry is widget, row, column: row 1 holds deed A and the payment slip, row 2 deed B and
    // the constancia. Column 4 is a 20 px gap and column 8 takes the spare width.
    const std::initializer_list<std::tuple<QWidget *, int, int>> grid
        = { { label("Ultimo Nro Escritura", first), 1, 0 }, { label("A"), 1, 1 }, { escNro, 1, 2 },
              { m_escAno, 1, 3 }, { label("Ultimo Nro Boleta Pago"), 1, 5 }, { bolPago, 1, 6 },
              { label("Ultimo Nro Escritura", first), 2, 0 }, { label("B"), 2, 1 },
              { escBNro, 2, 2 }, { m_escBAno, 2, 3 },
              { label("Ultimo Nro Constancia - Año"), 2, 5 }, { consNro, 2, 6 },
              { consAno, 2, 7 } };
    for (const auto &[widget, r, c] : grid)
        g->addWidget(widget, r, c);
    g->setColumnMinimumWidth(4, 20);
    g->setColumnStretch(8, 1);
    form->addLayout(g);
    form->addStretch(1);

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Rect1"));
    strip->setStyleSheet(QStringLiteral("QFrame#Rect1 { background: #c8c8c8; }"));
    auto *buttons = new QVBoxLayout(strip);
    buttons->setContentsMargins(8, 10, 8, 10);
    for (QPushButton *b : { save, refresh, cancel }) {
        b->setMinimumSize(72, 34);
        if (b == cancel)
            buttons->addStretch(1);
        buttons->addWidget(b);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(form, 1);
    layout->addWidget(strip);
    // The form is fixed at the layout's natural size, never smaller than 692 x 457.
    setFixedSize(sizeHint().expandedTo(QSize(692, 457)));
}

void WDATOS::declareChecks()
{
    // The handlers keep a reference to m_values, a member, so they see its current values each
    // time they run.
    agent_form::Values &v = m_values;
    // A refused code or CUIT is cleared and the focus stays on it, however it was left.
    onLeave(m_agente, [this, &v] {
        if (agent_form::agentCodeLeft(v)) {
            refresh();
            moveFocus(m_agente);
        }
    });
    onLeave(m_cuit, [this, &v] { checkCuit(v.agent.MaeCuit, m_cuit); });
    onLeave(m_tCuit, [this, &v] { checkCuit(v.agent.MaeTCuit, m_tCuit); });
    // The section title follows the titular or adscript choice, so it is recomputed on each leave.
    onLeave(m_titAds, [this, &v] {
        agent_form::titularLeft(v);
        setSectionTitle();
        refresh();
    });
    onLeave(m_calle, [&v] { agent_form::streetLeft(v); });
    onLeave(m_locPos, [this] { postalCodeLeft(); });
    // Both deed years go through the same check, told apart by the letter A or B.
    onLeave(m_escAno, [&v] { agent_form::deedYearLeft(v.agent.MaeEscAno, QLatin1Char('A')); });
    onLeave(m_escBAno, [&v] { agent_form::deedYearLeft(v.agent.MAEESCBANO, QLatin1Char('B')); });
    setDateRefusalTitle(QStringLiteral("Datos"));
}

void WDATOS::initAll()
{
    m_values = agent_form::Values();
    m_title.clear();
    m_settledPostalCode.clear();
    params = WDatosParams();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

void WDATOS::fillLocalities()
{
    m_localities.FillFromTable(m_localidad, AppDb(), QStringLiteral("LOCALIDAD"),
        QStringLiteral("LocCod"), QStringLiteral("LocDes"));
}

// The locality list is filled first so that a loaded LocCod finds its entry. The code is shown
// before the load and everything again after it. In ModifyAgent mode the loaded postal code
// becomes the settled one.
void WDATOS::onStart()
{
    fillLocalities();
    m_values.agent.MaeAgente = params.MaeAgente;
    display();
    if (params.mode == agent_form::ModifyAgent) {
        callProcedure([&] { agent_form::loadForModify(params.MaeAgente, m_values); });
        m_settledPostalCode = m_values.LocPos;
        for (QLineEdit *e : std::as_const(m_lockedWhenModifying))
            e->setReadOnly(true);
        setSectionTitle();
    }
    display();
}

void WDATOS::onRefresh()
{
    display();
}

// An empty title leaves the last one in place.
void WDATOS::setSectionTitle()
{
    const QString title = agent_form::sectionTitle(m_values);
    if (!title.isEmpty()) {
        m_title = title;
        display();
    }
}

// PCUIT_MOD answers 0 to refuse a CUIT: it is then cleared and redrawn, and the focus is sent back
// to its field.
void WDATOS::checkCuit(Currency &cuit, QLineEdit *field)
{
    // A CUIT of 0 is left for the save to refuse; a negative one is no CUIT either.
    if (cuit == Currency())
        return;
    int flag = 0;
    callProcedure([&] { PCUIT_MOD::Execute(cuit, flag); });
    if (flag == 0) {
        cuit = Currency();
        display();
        refresh();
        moveFocus(field);
    }
}

// Works on a copy of the values. On Found only the locality code, name and province are taken
// back; on NotFound the picker opens; Unchanged leaves everything as it was. Either way, the
// postal code now shown becomes the settled one handed to the next leave.
void WDATOS::postalCodeLeft()
{
    agent_form::Values v = m_values;
    agent_form::PostalOutcome outcome = agent_form::PostalOutcome::Unchanged;
    callProcedure([&] { outcome = agent_form::postalCodeLeft(v, m_settledPostalCode); });
    if (outcome == agent_form::PostalOutcome::Found) {
        m_values.agent.LocCod = v.agent.LocCod;
        m_values.LocDes = v.LocDes;
        m_values.LocProv = v.LocProv;
        refresh();
    } else if (outcome == agent_form::PostalOutcome::NotFound) {
        pickLocality();
    }
    m_settledPostalCode = m_values.LocPos;
}

// QPointer turns null if the widget goes away while the picker is open. A focus outside this form
// is not restored.
void WDATOS::pickLocality()
{
    // The field the user was going to: the form gets it back when the picker closes.
    QPointer<QWidget> back = QApplication::focusWidget();
    if (back && !isAncestorOf(back))
        back = nullptr;
    callAndReturn(
        [this] {
            // The picker starts from the current postal code and locality and may change all four
            // values, which are copied back. The postal code it returns becomes the settled one.
            WLocalidadParams p { m_values.LocPos, 1, m_values.agent.LocCod, m_values.LocDes,
                m_values.LocProv };
            WLOCALIDAD::QVObjDsp(p);
            m_values.LocPos = p.LocPos;
            m_values.agent.LocCod = p.LocCod;
            m_values.LocDes = p.LocDes;
            m_values.LocProv = p.LocProv;
            m_settledPostalCode = m_values.LocPos;
            // The picker may have added localities.
            fillLocalities();
        },
        AfterCall::Refresh);
    // The focus goes back only when that widget still takes input and the form is still open.
    if (back && back->isEnabled() && isOpenPanel())
        back->setFocus(Qt::OtherFocusReason);
}

void WDATOS::searchLocality()
{
    // Reads the edited fields first, so the picker starts from the postal code on screen.
    ReadEditedFields();
    pickLocality();
}

void WDATOS::save()
{
    ReadEditedFields();
    bool stored = false;
    // agent_form::save gets a redraw callback for the form. On success the form closes; otherwise
    // it is redrawn and stays open.
    callProcedure([&] { stored = agent_form::save(params.mode, m_values, [&] { display(); }); });
    if (stored)
        requestExit();
    else
        display();
}
