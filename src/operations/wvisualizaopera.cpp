#include "operations/wvisualizaopera.h"

#include "operations/operation_controls.h"
#include "operations/operation_view.h"
#include "operations/wpartidainmobi2.h"
#include "platform/values/text.h"
#include "reference/ptraenomencla_mod.h"
#include "runtime/qvdtfun_mod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ctl = operations::ctl;
using deed_frame::lockControl;

namespace {

const QString Upper = QStringLiteral(">");
const QString Amount11 = QStringLiteral("#######0.00;-######0.00");
const QString Amount10 = QStringLiteral("######0.00;-#####0.00");

} // namespace

WVISUALIZAOPERA::WVISUALIZAOPERA()
    : DeedFramePanel(QStringLiteral("WVISUALIZAOPERA"))
{
    buildControls();
}

WVISUALIZAOPERA::~WVISUALIZAOPERA() = default;

void WVISUALIZAOPERA::buildControls()
{
    PTRAEPERCEDETA_MOD::StoredLine &l = m_line;
    addDeedHeader(m_deed, { 300, 150, 9750, 600 });
    addBand(QStringLiteral("Rect3"), QColor(150, 180, 211), 300, 930, 9750, 4500);
    auto *title = addLabel(
        QStringLiteral("lbl15"), QStringLiteral("Datos de la Percepción"), 3700, 1000, 0, 400);
    title->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 12pt; }"));
    title->adjustSize();
    const auto label = [this](const QString &name, const char *text, int left, int top) {
        QLabel *lb = addLabel(name, QString::fromUtf8(text), left, top);
        lb->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        lb->adjustSize();
        return lb;
    };
    QList<QWidget *> locked;

    label(QStringLiteral("lbl14"), "Tipo Operación", 450, 1600);
    auto *code = numberField(ctl::edtQVVOperanro, 4, &l.PDetOperaNro, QStringLiteral("###0;-##0"));
    place(code, 2160, 1580, 700, 330);
    auto *descrip = textField(ctl::edtQVVOperadescrip, 100, &m_descrip, Upper);
    place(descrip, 3000, 1580, 6900, 330);
    label(QStringLiteral("lbl18"), "Base de", 450, 2150);
    label(ctl::Tit_calculo, "Cálculo", 450, 2400);
    auto *calculo = textField(ctl::edtQVVOperacalculo, 200, &m_calculo, Upper);
    place(calculo, 2160, 2200, 7740, 420);
    locked << code << descrip << calculo;

    label(QStringLiteral("lbl53"), "Provincial", 450, 2850);
    label(QStringLiteral("lbl55"), "(S/N)", 1400, 2850);
    auto *provin = textField(QStringLiteral("edtQVVPdetprovin"), 2, &l.PDetProvin, Upper);
    provin->setMaxLength(2);
    place(provin, 2160, 2800, 500, 330);
    connect(provin, &QLineEdit::textEdited, provin, [provin] { provin->selectAll(); });

    label(ctl::Tit_fecha, "Fecha Instrumento", 450, 3330);
    auto *fecInst = dateField(ctl::edtQVVPdetfecinst, &l.PDetFecInst, QStringLiteral("dd/mm/yyyy"));
    place(fecInst, 2160, 3280, 1300, 330);
    label(ctl::Tit_sujeto, "Sujeto", 3700, 3330);
    auto *sujeto
        = listField(ctl::cmbQVVPdetsujeto, m_subjects, deed_frame::subjectItems(), &l.PDetSujeto);
    place(sujeto, 4500, 3280, 2250, 330);
    addBand(ctl::Cuadro1, QColor(192, 192, 192), 6850, 2800, 3100, 1380);
    label(ctl::Tit_exento, "Exento", 6950, 2900);
    auto *tipexe = listField(ctl::cmbQVVPdettipexe, m_exemptionKinds,
        deed_frame::exemptionKindItems(QStringLiteral("Por Art 112 Dec.Reg.")), &l.PDetTipExe);
    place(tipexe, 7900, 2850, 1950, 330);
    label(ctl::Tit_resol, "Resol Nro", 6950, 3330);
    auto *resNro
        = numberField(ctl::edtQVVPdetresnro, 6, &l.PDetResNro, QStringLiteral("#####0;-####0"));
    place(resNro, 7900, 3280, 1000, 330);
    label(ctl::Tit_barra, "/", 8950, 3330);
    auto *resAno
        = numberField(ctl::edtQVVPdetresano, 4, &l.PDetResAno, QStringLiteral("###0;-##0"));
    place(resAno, 9100, 3280, 750, 330);
    label(ctl::Tit_porc, "% de Exención", 6950, 3760);
    auto *porExe = moneyField(
        ctl::edtQVVPdetporexe, 6, &l.PDetPorExe, 6, 2, QStringLiteral("##0.00;-#0.00"));
    place(porExe, 8650, 3710, 900, 330);
    locked << fecInst << sujeto << tipexe << resNro << resAno << porExe;

    label(ctl::Tit_valfiscal, "Valuación Fiscal", 450, 4330);
    auto *valFis = moneyField(ctl::edtQVVPdetvalfis, 11, &l.PDetValFis, 11, 2, Amount11);
    place(valFis, 2160, 4280, 1500, 330);
    label(ctl::Tit_cantanos, "Cant Años", 3900, 4330);
    auto *cantAno
        = numberField(ctl::edtQVVPdetcantano, 3, &l.PDetCantAno, QStringLiteral("##0;-#0"));
    place(cantAno, 5500, 4280, 600, 330);
    label(ctl::Tit_masde, "Más de", 6400, 4330);
    m_masDe = new QCheckBox(this);
    m_masDe->setObjectName(ctl::chkQVVPdetmasde);
    m_masDe->setTristate(true);
    m_masDe->setEnabled(false);
    place(m_masDe, 7150, 4300, 300, 300);
    locked << valFis << cantAno;

    label(ctl::Tit_baseimp, "Base Imponible", 450, 4810);
    auto *bImp = moneyField(ctl::edtQVVPdetbimp, 11, &l.PDetBImp, 11, 2, Amount11);
    place(bImp, 2160, 4760, 1500, 330);
    label(ctl::Tit_cantotor, "Cant Otorgantes", 3900, 4810);
    label(ctl::Tit_alic, "Alícuota (%)", 3900, 4810);
    auto *otorga = numberField(ctl::edtQVVXotorga, 2, &m_otorga, QStringLiteral("#0;-0"));
    place(otorga, 5500, 4760, 700, 330);
    auto *alic
        = moneyField(ctl::edtQVVPdetalic, 5, &l.PDetAlic, 5, 3, QStringLiteral("0.000;-.000"));
    place(alic, 5500, 4760, 700, 330);
    label(ctl::Tit_impcalculado, "Imp Calculado", 6850, 4810);
    auto *impCalc = moneyField(ctl::edtQVVPdetimpcalc, 10, &l.PDetImpCalc, 10, 2, Amount10);
    place(impCalc, 8400, 4760, 1500, 330);
    locked << otorga << alic << impCalc;

    label(ctl::Tit_tipocalc, "Tipo Cálculo", 450, 5240);
    auto *tipo2
        = listField(ctl::cmbQVVOperatipo2, m_types, deed_frame::operationTypeItems(), &m_tipo2);
    place(tipo2, 2160, 5190, 1500, 330);
    label(ctl::Tit_impfijo, "Importe Fijo", 3900, 5240);
    auto *fijo2 = moneyField(
        ctl::edtQVVOperaimpfijo2, 7, &m_fijo2, 7, 2, QStringLiteral("###0.00;-##0.00"));
    place(fijo2, 5500, 5190, 1100, 330);

    addBand(QStringLiteral("Rect48"), QColor(192, 192, 192), 3600, 5520, 4200, 450);
    auto *sellado
        = addLabel(QStringLiteral("lbl49"), QStringLiteral("Importe Sellado"), 3750, 5580, 0, 330);
    sellado->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; font-weight: bold; }"));
    sellado->adjustSize();
    auto *impSel = moneyField(ctl::edtQVVPdetimpsel, 10, &l.PDetImpSel, 10, 2, Amount10);
    place(impSel, 6000, 5555, 1650, 380);
    impSel->setStyleSheet(QStringLiteral("QLineEdit { color: #0000c0; font-weight: bold; }"));
    locked << impSel;
    for (QWidget *w : std::as_const(locked)) {
        lockControl(w, true);
        w->setFocusPolicy(Qt::NoFocus);
    }

    auto *parcels = addButton(QStringLiteral("qvBtn60"),
        { .caption = QStringLiteral("Visualiza Inmue"),
            .id = QStringLiteral("Visualiza Inmue"),
            .handler = [this] { showParcels(); },
            .text = QStringLiteral("Visualiza Inmue") });
    place(parcels, 3600, 6090, 1800, 480);
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    place(cancel, 5700, 6045, 720, 690);
}

void WVISUALIZAOPERA::initAll()
{
    m_deed = operations::DeedKey();
    m_line = PTRAEPERCEDETA_MOD::StoredLine();
    m_descrip.clear();
    m_calculo.clear();
    m_tipo2 = m_otorga = 0;
    m_fijo2 = Currency();
}

void WVISUALIZAOPERA::onStart()
{
    m_deed = params.deed;
    params.PCabFecha = qvdtfun_mod::DateOnly(Variant(params.PCabFecha));
    callProcedure([this] { PTRAEPERCEDETA_MOD::Execute(m_deed, params.PDetNro, m_line); });
    const qint16 code = m_line.PDetOperaNro;
    PTRAENOMENCLA_MOD::OperaValues opera;
    if (code > 0 && code != PTRAENOMENCLA_MOD::TypedOperation)
        callProcedure([&] { PTRAENOMENCLA_MOD::Execute(code, opera); });
    if (code == PTRAENOMENCLA_MOD::TypedOperation) {
        m_descrip = trimRight(m_line.PDetOperaDesc);
        m_calculo = trimRight(m_line.PDetOperaCalc);
    } else {
        m_descrip = trimRight(opera.OperaDescrip);
        m_calculo = trimRight(opera.OperaCalculo);
    }
    // The rate shown is the one the line was stored with, not today's nomenclator's.
    applyLayout(operation_view::layoutFor(code, opera.OperaTipo));
    showAll();
}

void WVISUALIZAOPERA::onRefresh()
{
    showAll();
}

void WVISUALIZAOPERA::showAll()
{
    display();
    m_masDe->setCheckState(m_line.PDetMasDe == 0 ? Qt::Unchecked
            : m_line.PDetMasDe == 1              ? Qt::Checked
                                                 : Qt::PartiallyChecked);
}

void WVISUALIZAOPERA::showParcels()
{
    ReadEditedFields();
    callAndReturn(
        [this] {
            WPartida2Params p { m_deed, m_descrip, m_line.PDetOperaNro };
            WPARTIDAINMOBI2::QVObjDsp(p);
        },
        AfterCall::Redisplay);
    showAll();
}
