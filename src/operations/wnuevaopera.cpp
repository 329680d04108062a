#include "operations/wnuevaopera.h"

#include "operations/code_gate.h"
#include "operations/operation_controls.h"
#include "operations/operation_save.h"
#include "operations/stamp_tax.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "runtime/qvdtfun_mod.h"

#if __has_include("reference/wconsultanomenclador.h")
#include "reference/wconsultanomenclador.h"
#define KOLVA_NOMENCLATOR_PICKER 1
#endif

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace ctl = operations::ctl;
using deed_frame::lockControl;

namespace {

const QString Upper = QStringLiteral(">");
const QString Amount11 = QStringLiteral("#######0.00;-######0.00");
const QString Amount10 = QStringLiteral("######0.00;-#####0.00");
const QString Rate = QStringLiteral("0.000;-.000");
const QString BoldLabel = QStringLiteral("QLabel { font-weight: bold; }");

} // namespace

WNUEVAOPERA::WNUEVAOPERA()
    : DeedFramePanel(QStringLiteral("WNUEVAOPERA"))
{
    buildControls();
    declareExits();
}

WNUEVAOPERA::~WNUEVAOPERA() = default;

int WNUEVAOPERA::QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis,
    qint32 &PCabEsNro, QString &PCabEsPro, qint16 &PCabEsSec, Date &PCabFecha, QString &Xinmue)
{
    WNuevaOperaParams p { { MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec },
        PCabFecha, Xinmue };
    const int result = QVObjDsp(p);
    PCabFecha = qvdtfun_mod::DateOnly(Variant(p.PCabFecha));
    Xinmue = p.Xinmue;
    return result;
}

void WNUEVAOPERA::buildControls()
{
    operations::OperationEntry &e = m_e;
    addDeedHeader(e.deed, { 600, 150, 10095, 600 });
    addBand(QStringLiteral("Rect3"), QColor(150, 180, 211), 600, 930, 10095, 4500);
    auto *title = addLabel(
        QStringLiteral("lbl15"), QStringLiteral("Datos de la Percepción"), 4050, 1000, 0, 400);
    title->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 12pt; }"));
    title->adjustSize();

    const auto label = [this](const QString &name, const char *text, int left, int top) {
        QLabel *l = addLabel(name, QString::fromUtf8(text), left, top);
        l->setStyleSheet(BoldLabel);
        l->adjustSize();
        return l;
    };

    // Code, picker and description.
    label(QStringLiteral("lbl14"), "Tipo Operación", 735, 1600);
    auto *picker = addButton(QStringLiteral("Btn_bactividad"),
        { .handler = [this] { pickCode(); },
            .picture = QStringLiteral(".\\Buscar4.jpg"),
            .text = QStringLiteral("..."),
            .toolTip = QStringLiteral("Buscar en el Nomenclador") });
    picker->setFocusPolicy(Qt::NoFocus);
    place(picker, 2160, 1530, 450, 450);
    m_code = numberField(ctl::edtQVVOperanro, 4, &e.OperaNro, QStringLiteral("###0;-##0"));
    place(m_code, 2700, 1580, 700, 330);
    auto *descrip = textField(ctl::edtQVVOperadescrip, 100, &e.OperaDescrip, Upper);
    place(descrip, 3500, 1580, 7050, 330);
    lockControl(descrip, true);
    descrip->setFocusPolicy(Qt::NoFocus);
    auto *descrip2 = textField(ctl::edtQVVOperadescrip2, 100, &e.Operadescrip2, Upper);
    descrip2->setMaxLength(100);
    place(descrip2, 3500, 1580, 7050, 330);

    // Calculation text.
    label(QStringLiteral("Titu1cal"), "Base de", 735, 2150);
    label(ctl::Tit_calculo, "Cálculo", 735, 2400);
    auto *calculo = textField(ctl::edtQVVOperacalculo, 200, &e.OperaCalculo, Upper);
    calculo->setMaxLength(200);
    place(calculo, 2160, 2200, 8390, 420);

    // Provincial.
    label(QStringLiteral("lbl55"), "Provincial", 735, 2850);
    auto *provin = listField(
        ctl::cmbQVVPdetprovin, m_provincial, deed_frame::provincialItems(), &e.PDetProvin);
    place(provin, 2160, 2800, 700, 330);

    // Instrument, subject and the exemption group.
    label(ctl::Tit_fecha, "Fecha Instrumento", 735, 3330);
    m_fecInst = dateField(ctl::edtQVVPdetfecinst, &e.PDetFecInst, QStringLiteral("dd/mm/yyyy"));
    place(m_fecInst, 2400, 3280, 1300, 330);
    label(ctl::Tit_sujeto, "Sujeto", 3900, 3330);
    auto *sujeto
        = listField(ctl::cmbQVVPdetsujeto, m_subjects, deed_frame::subjectItems(), &e.PDetSujeto);
    place(sujeto, 4700, 3280, 2250, 330);
    addBand(ctl::Cuadro1, QColor(192, 192, 192), 7050, 2800, 3550, 1380);
    label(ctl::Tit_exento, "Exento", 7150, 2900);
    auto *tipexe = listField(ctl::cmbQVVPdettipexe, m_exemptionKinds,
        deed_frame::exemptionKindItems(QStringLiteral("Por Art 112 CF DecReg")), &e.PDetTipExe);
    place(tipexe, 8250, 2850, 2250, 330);
    label(ctl::Tit_resol, "Resol Nro", 7150, 3330);
    auto *resNro
        = numberField(ctl::edtQVVPdetresnro, 6, &e.PDetResNro, QStringLiteral("#####0;-####0"));
    place(resNro, 8250, 3280, 1000, 330);
    label(ctl::Tit_barra, "/", 9330, 3330);
    auto *resAno
        = numberField(ctl::edtQVVPdetresano, 4, &e.PDetResAno, QStringLiteral("###0;-##0"));
    place(resAno, 9500, 3280, 800, 330);
    label(ctl::Tit_porc, "% de Exención", 7150, 3760);
    auto *porExe = moneyField(
        ctl::edtQVVPdetporexe, 6, &e.PDetPorExe, 6, 2, QStringLiteral("##0.00;-#0.00"));
    place(porExe, 8850, 3710, 900, 330);

    // Valuation, years or quantity, "Más de".
    label(ctl::Tit_valfiscal, "Valuación Fiscal", 735, 4330);
    auto *valFis = moneyField(ctl::edtQVVPdetvalfis, 11, &e.PDetValFis, 11, 2, Amount11);
    place(valFis, 2400, 4280, 1500, 330);
    label(ctl::Tit_cantanos, "Cant Años", 4185, 4330);
    label(ctl::Tit_cantidad, "Cantidad", 4185, 4330);
    auto *cantAno
        = numberField(ctl::edtQVVPdetcantano, 3, &e.PDetCantAno, QStringLiteral("##0;-#0"));
    place(cantAno, 5925, 4280, 600, 330);
    label(ctl::Tit_masde, "Más de", 6700, 4330);
    m_masDe = new QCheckBox(this);
    m_masDe->setObjectName(ctl::chkQVVPdetmasde);
    m_masDe->setTristate(true);
    place(m_masDe, 7450, 4300, 300, 300);
    connect(m_masDe, &QCheckBox::clicked, this, [this] {
        // A click never makes the box grey: checked or not.
        m_e.PDetMasDe = m_e.PDetMasDe == 1 ? 0 : 1;
        showAll();
    });

    // Base, grantors or rate, computed tax.
    label(ctl::Tit_baseimp, "Base Imponible", 735, 4810);
    auto *bImp = moneyField(ctl::edtQVVPdetbimp, 11, &e.PDetBImp, 11, 2, Amount11);
    place(bImp, 2400, 4760, 1500, 330);
    label(ctl::Tit_cantotor, "Cant Otorgantes", 4185, 4810);
    label(ctl::Tit_alic, "Alícuota (%)", 4185, 4810);
    auto *otorga = numberField(ctl::edtQVVXotorga, 2, &e.Xotorga, QStringLiteral("#0;-0"));
    place(otorga, 5925, 4760, 700, 330);
    auto *alic = moneyField(ctl::edtQVVPdetalic, 5, &e.PDetAlic, 5, 3, Rate);
    place(alic, 5925, 4760, 700, 330);
    lockControl(alic, true);
    alic->setFocusPolicy(Qt::NoFocus);
    auto *alic2 = moneyField(ctl::edtQVVPdetalic2, 5, &e.Pdetalic2, 5, 3, Rate);
    place(alic2, 5925, 4760, 700, 330);
    label(ctl::Tit_impcalculado, "Imp Calculado", 7150, 4810);
    auto *impCalc = moneyField(ctl::edtQVVPdetimpcalc, 10, &e.PDetImpCalc, 10, 2, Amount10);
    place(impCalc, 8850, 4760, 1500, 330);
    lockControl(impCalc, true);
    impCalc->setFocusPolicy(Qt::NoFocus);

    // The typed operation's calculation type and fixed amount.
    label(ctl::Tit_tipocalc, "Tipo Cálculo", 735, 5240);
    auto *tipo2 = listField(
        ctl::cmbQVVOperatipo2, m_types, deed_frame::operationTypeItems(), &e.Operatipo2);
    place(tipo2, 2400, 5190, 1500, 330);
    label(ctl::Tit_impfijo, "Importe Fijo", 4185, 5240);
    auto *fijo2 = moneyField(
        ctl::edtQVVOperaimpfijo2, 7, &e.Operaimpfijo2, 7, 2, QStringLiteral("###0.00;-##0.00"));
    place(fijo2, 5925, 5190, 1100, 330);

    // "Importe Sellado" and the buttons.
    addBand(QStringLiteral("Rect48"), QColor(192, 192, 192), 3900, 5520, 4200, 450);
    auto *sellado
        = addLabel(QStringLiteral("lbl49"), QStringLiteral("Importe Sellado"), 4050, 5580, 0, 330);
    sellado->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; font-weight: bold; }"));
    sellado->adjustSize();
    auto *impSel = moneyField(ctl::edtQVVPdetimpsel, 10, &e.PDetImpSel, 10, 2, Amount10);
    place(impSel, 6300, 5555, 1650, 380);
    lockControl(impSel, true);
    impSel->setFocusPolicy(Qt::NoFocus);
    impSel->setStyleSheet(QStringLiteral("QLineEdit { color: #0000c0; font-weight: bold; }"));

    addBand(QStringLiteral("Rect51"), QColor(192, 192, 192), 4600, 6000, 2300, 780);
    auto *grabo = addButton(QStringLiteral("Grabo"), saveAction([this] { save(); }, "Grabar"));
    place(grabo, 4725, 6045, 630, 690);
    auto *refresh = addButton(QStringLiteral("Btn_refresh"), refreshAction("Actualizar pantalla"));
    place(refresh, 5400, 6045, 630, 690);
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    place(cancel, 6090, 6045, 720, 690);

    // Tab order follows the layout, top to bottom.
    QWidget *order[] = { m_code, descrip2, calculo, provin, m_fecInst, sujeto, tipexe, resNro,
        resAno, porExe, valFis, cantAno, m_masDe, bImp, otorga, alic2, tipo2, fijo2 };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void WNUEVAOPERA::declareExits()
{
    const auto onExit = [this](const QString &control, auto rule) {
        onLeave(findChild<QWidget *>(control), [this, rule] { apply(rule(m_e)); });
    };
    onExit(ctl::edtQVVOperanro, [this](operations::OperationEntry &x) {
        operations::Outcome out;
        callProcedure([&] { out = code_gate::codeExit(x, *this); });
        return out;
    });
    onLeave(m_fecInst, [this] {
        operations::Outcome out;
        callProcedure([&] { out = operation_save::instrumentDateLeft(m_e, m_fecInst->text()); });
        apply(out);
    });
    onExit(ctl::cmbQVVPdetsujeto, stamp_tax::subjectExit);
    onExit(ctl::edtQVVPdetresano, code_gate::resolutionYearExit);
    onExit(ctl::edtQVVPdetporexe, stamp_tax::exemptionExit);
    onExit(ctl::edtQVVPdetvalfis, stamp_tax::valuationExit);
    onExit(ctl::edtQVVPdetcantano, stamp_tax::yearsExit);
    onExit(ctl::edtQVVPdetbimp, stamp_tax::baseExit);
    onExit(ctl::edtQVVXotorga, stamp_tax::grantorsExit);
    onExit(ctl::cmbQVVPdetprovin, operation_save::provincialExit);
    onExit(ctl::edtQVVOperadescrip2, code_gate::typedDescriptionExit);
    onExit(ctl::edtQVVPdetalic2, stamp_tax::rate9999Exit);
    onExit(ctl::edtQVVOperaimpfijo2, stamp_tax::fixed9999Exit);

    // A choice in a list (not the panel setting it) runs its click rule at once.
    const auto click = [this](QComboBox *list, QVDCJET &filler, auto rule) {
        connect(list, &QComboBox::activated, this, [this, &filler, rule] {
            if (filler.InSet() || ExitRequested)
                return;
            guarded([this, rule] {
                ReadEditedFields();
                apply(rule(m_e));
            });
        });
    };
    click(findChild<QComboBox *>(ctl::cmbQVVPdetsujeto), m_subjects, code_gate::subjectClick);
    click(findChild<QComboBox *>(ctl::cmbQVVPdettipexe), m_exemptionKinds,
        code_gate::exemptionKindClick);
    click(findChild<QComboBox *>(ctl::cmbQVVOperatipo2), m_types, stamp_tax::calculationType9999);
}

void WNUEVAOPERA::initAll()
{
    m_e = operations::OperationEntry();
    m_status.clear();
}

void WNUEVAOPERA::resetWorking()
{
    m_e.today = Date::today();
}

void WNUEVAOPERA::onStart()
{
    m_e.deed = params.deed;
    m_e.PCabFecha = qvdtfun_mod::DateOnly(Variant(params.PCabFecha));
    code_gate::start(m_e, Date::today());
    lockControl(findChild<QWidget *>(ctl::edtQVVOperacalculo), true);
    showAll();
}

void WNUEVAOPERA::onRefresh()
{
    m_e.today = Date::today();
    ReadEditedFields();
    showAll();
}

void WNUEVAOPERA::activated()
{
    // The base taken from the parcels stays in the status bar while the operation is entered.
    if (!m_status.isEmpty())
        DeedPanelBase::setStatusText(3, m_status);
}

void WNUEVAOPERA::showAll()
{
    applyLayout(m_e.layout);
    display();
    m_masDe->setCheckState(m_e.PDetMasDe == 0 ? Qt::Unchecked
            : m_e.PDetMasDe == 1              ? Qt::Checked
                                              : Qt::PartiallyChecked);
}

void WNUEVAOPERA::apply(const operations::Outcome &out)
{
    showAll();
    if (out.close) {
        requestExit();
        return;
    }
    if (!out.focus.isEmpty()) {
        auto *target = findChild<QWidget *>(out.focus);
        if (target && target->isVisible() && target->isEnabled()) {
            target->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(target))
                edit->selectAll();
        }
    }
    if (out.refresh)
        refresh();
}

void WNUEVAOPERA::pickCode()
{
    ReadEditedFields();
#ifdef KOLVA_NOMENCLATOR_PICKER
    callAndReturn(
        [this] {
            qint16 option = 0;
            qint32 code = m_e.OperaNro;
            WCONSULTANOMENCLADOR::QVObjDsp(option, code);
            m_e.OperaNro = qint16(code);
        },
        AfterCall::Refresh);
#endif
    m_code->setFocus(Qt::OtherFocusReason);
    m_code->selectAll();
}

void WNUEVAOPERA::save()
{
    ReadEditedFields();
    operations::Outcome out;
    callProcedure([&] { out = operation_save::save(m_e, *this); });
    apply(out);
}

void WNUEVAOPERA::takeParcels(operations::OperationEntry &e)
{
    callAndReturn(
        [&e] {
            WPartidaParams p;
            p.deed = e.deed;
            p.OperaDescrip = e.OperaDescrip;
            p.OperaNro = e.OperaNro;
            p.PPadTotal = e.PPadTotal;
            p.OperaBaseImp = e.OperaBaseImp;
            WPARTIDAINMOBILIARIA::QVObjDsp(p);
            e.PPadTotal = p.PPadTotal;
        },
        AfterCall::Redisplay);
}

bool WNUEVAOPERA::askPerceive(operations::OperationEntry &e)
{
    WPercibeParams p { 0, e.PDetPercibe, e.PDetNoPerc, e.PDetLiqNro, e.PDetLiqAno, e.PDetImpDeu,
        e.PDetImpSel };
    callAndReturn([&p] { WPERCIBE::QVObjDsp(p); }, AfterCall::Redisplay);
    e.Avisa = p.Avisa;
    if (p.Avisa != 1)
        return false;
    e.PDetPercibe = p.Xpercibe;
    e.PDetNoPerc = p.Xrepu2;
    e.PDetLiqNro = p.PDetLiqNro;
    e.PDetLiqAno = p.PDetLiqAno;
    e.PDetImpDeu = p.PDetImpDeu;
    return true;
}

void WNUEVAOPERA::setStatusText(const QString &text)
{
    m_status = text;
    DeedPanelBase::setStatusText(3, text);
}
