/*
 * The entry of one operation of a deed. buildControls lays out the shared operation fields bound
 * to the entry m_e and adds this panel's own controls. declareExits wires each field's leave and
 * each list's choice to a rule in code_gate, stamp_tax or operation_save. Each rule works on m_e
 * and returns an Outcome, which apply turns into a redisplay followed by a focus move, a close or
 * a refresh. Rules that need the clerk call back through the OperationHost overrides: takeParcels
 * opens the parcels panel, askPerceive opens the perceive question, and setStatusText keeps the
 * base text in m_status so that activated can put it back.
 */
#include "operations/wnuevaopera.h"

#include "operations/code_gate.h"
#include "operations/operation_controls.h"
#include "operations/operation_save.h"
#include "operations/stamp_tax.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "runtime/format/qvdtfun_mod.h"

#if __has_include("reference/wconsultanomenclador.h")
#include "reference/wconsultanomenclador.h"
// The nomenclator picker is compiled only when its header is present; without it pickCode just
// reads the fields and puts the focus back on the code.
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

} // namespace

WNUEVAOPERA::WNUEVAOPERA()
    : DeedFramePanel(QStringLiteral("WNUEVAOPERA"))
{
    // declareExits finds its controls by object name and uses m_fecInst, so it must run after
    // buildControls has created them.
    buildControls();
    declareExits();
}

WNUEVAOPERA::~WNUEVAOPERA() = default;

int WNUEVAOPERA::QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis,
    qint32 &PCabEsNro, QString &PCabEsPro, qint16 &PCabEsSec, Date &PCabFecha, QString &Xinmue)
{
    // The loose arguments are packed into the params and the panel is run on them; afterwards only
    // the date and Xinmue are written back to the caller.
    WNuevaOperaParams p { { MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec },
        PCabFecha, Xinmue };
    const int result = QVObjDsp(p);
    // The date is handed back with its time part dropped.
    PCabFecha = qvdtfun_mod::DateOnly(Variant(p.PCabFecha));
    Xinmue = p.Xinmue;
    return result;
}

void WNUEVAOPERA::buildControls()
{
    operations::OperationEntry &e = m_e;
    // The shared form binds each widget to its entry member and returns the widgets that the
    // captions, the negative checks and the tab order below need.
    const Widgets w = buildOperationForm({ &e.deed, &e.OperaNro, &e.OperaDescrip, &e.OperaCalculo,
        &e.PDetFecInst, &e.PDetSujeto, &e.PDetTipExe, &e.PDetResNro, &e.PDetResAno, &e.PDetPorExe,
        &e.PDetValFis, &e.PDetCantAno, &e.PDetBImp, &e.Xotorga, &e.PDetAlic, &e.PDetImpCalc,
        &e.Operatipo2, &e.Operaimpfijo2, &e.PDetImpSel, QStringLiteral("Por Art 112 CF DecReg") });
    m_code = w.code;
    m_fecInst = w.fecInst;

    auto *picker = addButton(QStringLiteral("Btn_bactividad"),
        { .handler = [this] { pickCode(); },
            .picture = QStringLiteral(".\\Buscar4.jpg"),
            .text = QStringLiteral("..."),
            .toolTip = QStringLiteral("Buscar en el Nomenclador") });
    // The picker takes no focus, so tabbing never stops on it and stays within the order set at
    // the end of this method.
    picker->setFocusPolicy(Qt::NoFocus);
    place(picker, FieldLeft, 1530, 450, 450);
    // The icon is shrunk to 6 px under the button size only when the picture loaded; otherwise the
    // button shows its "..." text.
    if (!picker->icon().isNull())
        picker->setIconSize(picker->size() - QSize(6, 6));
    // The typed operation's description covers the nomenclator's.
    auto *descrip2 = textField(ctl::edtQVVOperadescrip2, 100, &e.Operadescrip2, Upper);
    descrip2->setMaxLength(100);
    place(descrip2, 4200, 1580, 6350, 330);
    boldLabel(QStringLiteral("lbl55"), "Provincial", LabelLeft, 2850);
    auto *provin = listField(
        ctl::cmbQVVPdetprovin, m_provincial, deed_frame::provincialItems(), &e.PDetProvin);
    place(provin, FieldLeft, 2800, 700, 330);
    boldLabel(ctl::Tit_cantidad, "Cantidad", MiddleLabel, 4330);
    auto *alic2
        = moneyField(ctl::edtQVVPdetalic2, 5, &e.Pdetalic2, 5, 3, QStringLiteral("0.000;-.000"));
    place(alic2, MiddleField, 4760, 700, 330);
    connect(moreThanBox(), &QCheckBox::clicked, this, [this] {
        // A click never makes the box grey: checked or not.
        m_e.PDetMasDe = m_e.PDetMasDe == 1 ? 0 : 1;
        // PDetMasDe flips between 1 and 0, and any other value becomes 1; showAll then redraws the
        // box from that value.
        showAll();
    });

    addBand(QStringLiteral("Rect51"), QColor(192, 192, 192), 3500, 6140, 4400, 660);
    auto *grabo = addButton(QStringLiteral("Grabo"), saveAction([this] { save(); }, "Grabar"));
    place(grabo, 3600, 6170, 1300, 600);
    auto *refresh = addButton(QStringLiteral("Btn_refresh"), refreshAction("Actualizar pantalla"));
    place(refresh, 4980, 6170, 1300, 600);
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    place(cancel, 6360, 6170, 1440, 600);

    // The fields the tax is worked out from take no negative value; each refusal names its field
    // by the caption it shows.
    const auto captionOf = [this](const QString &label) {
        // Each call looks the label up again, so the caption always follows the text the label
        // shows at that moment; a missing label gives an empty caption.
        return [this, label] {
            auto *l = findChild<QLabel *>(label);
            return l ? l->text() : QString();
        };
    };
    // Each row ties a field to the label that names it in refusals; the code and the resolution
    // number get a caption but no negative check.
    const struct
    {
        QWidget *field;
        QString label;
        bool noNegative;
    } named[] = {
        { m_code, QStringLiteral("lbl14"), false },
        { w.resNro, ctl::Tit_resol, false },
        { w.porExe, ctl::Tit_porc, true },
        { w.valFis, ctl::Tit_valfiscal, true },
        { w.bImp, ctl::Tit_baseimp, true },
        { w.otorga, ctl::Tit_cantotor, true },
        { alic2, ctl::Tit_alic, true },
        { w.fijo2, ctl::Tit_impfijo, true },
    };
    for (const auto &n : named) {
        setFieldCaption(n.field, captionOf(n.label));
        if (n.noNegative)
            refuseNegative(n.field);
    }
    setFieldCaption(w.resAno, [] { return QStringLiteral("Año de Resolución"); });
    // Years and quantity share their field; its caption is the one shown.
    setFieldCaption(w.cantAno, [this] {
        // When the quantity label is hidden, the caption is taken from the years label.
        auto *quantity = findChild<QLabel *>(ctl::Tit_cantidad);
        auto *years = findChild<QLabel *>(ctl::Tit_cantanos);
        return quantity && quantity->isVisible() ? quantity->text() : years->text();
    });
    // The shared years or quantity field is not in the table above, so its negative check is added
    // here.
    refuseNegative(w.cantAno);

    // Tab order follows the layout, top to bottom.
    QWidget *order[] = { m_code, descrip2, w.calculo, provin, m_fecInst, w.sujeto, w.tipExe,
        w.resNro, w.resAno, w.porExe, w.valFis, w.cantAno, moreThanBox(), w.bImp, w.otorga, alic2,
        w.tipo2, w.fijo2 };
    // Each widget is chained to the one before it: the 18 widgets give 17 setTabOrder calls.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void WNUEVAOPERA::declareExits()
{
    // The rule is captured by value; on leaving the named control it runs on m_e and its Outcome
    // is applied.
    const auto onExit = [this](const QString &control, auto rule) {
        onLeave(findChild<QWidget *>(control), [this, rule] { apply(rule(m_e)); });
    };
    onExit(ctl::edtQVVOperanro, [this](operations::OperationEntry &x) {
        operations::Outcome out;
        // The code rule gets the panel as its host, so it can call back takeParcels, askPerceive
        // or setStatusText while it runs.
        callProcedure([&] { out = code_gate::codeExit(x, *this); });
        return out;
    });
    // An instrument date that is none is refused by the field, under the panel's title.
    setDateRefusalTitle(QStringLiteral("NuevaOpera"));
    // This exit is wired directly because its rule reads the field's raw text rather than the
    // bound entry value.
    onLeave(m_fecInst, [this] {
        operations::Outcome out;
        callProcedure([&] { out = operation_save::instrumentDateLeft(m_e, m_fecInst->text()); });
        apply(out);
    });
    // Each of these rules is a plain function that takes the entry and returns an Outcome.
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
        // The filler is captured by reference, so the lists returned by subjectList,
        // exemptionKindList and typeList must live as long as the panel. A choice made after an
        // exit was requested is ignored.
        connect(list, &QComboBox::activated, this, [this, &filler, rule] {
            if (filler.InSet() || ExitRequested)
                return;
            guarded([this, rule] {
                // Edits in fields the clerk has not left yet are read first, so the rule sees
                // them.
                ReadEditedFields();
                apply(rule(m_e));
            });
        });
    };
    click(findChild<QComboBox *>(ctl::cmbQVVPdetsujeto), subjectList(), code_gate::subjectClick);
    click(findChild<QComboBox *>(ctl::cmbQVVPdettipexe), exemptionKindList(),
        code_gate::exemptionKindClick);
    click(
        findChild<QComboBox *>(ctl::cmbQVVOperatipo2), typeList(), stamp_tax::calculationType9999);
}

void WNUEVAOPERA::initAll()
{
    // A fresh entry is used, and the status text from a previous run is forgotten.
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
    // code_gate::start sets up the entry from the deed and the date passed, using today's date.
    code_gate::start(m_e, Date::today());
    // The calculation field is locked for as long as the panel is open.
    lockControl(findChild<QWidget *>(ctl::edtQVVOperacalculo), true);
    showAll();
}

void WNUEVAOPERA::onRefresh()
{
    // Today's date is taken again on refresh, so rules run after midnight use the new day.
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
    // The layout the code chose is applied first; then the values are displayed and the more-than
    // box is set from PDetMasDe.
    applyLayout(m_e.layout);
    display();
    showMoreThan(m_e.PDetMasDe);
    // The status bar's base never disagrees with the valuation shown.
    const QString status = code_gate::baseStatus(m_e);
    // Only a changed text is pushed, and it goes through the override so that m_status stays in
    // step.
    if (status != m_status)
        setStatusText(status);
}

void WNUEVAOPERA::apply(const operations::Outcome &out)
{
    // The fields are redrawn first, so a focus move lands on what the rule decided. A close stops
    // here and skips the focus move and the refresh.
    showAll();
    if (out.close) {
        requestExit();
        return;
    }
    // The focus target is named by object name; an empty name leaves the focus where it is.
    if (!out.focus.isEmpty())
        moveFocus(findChild<QWidget *>(out.focus));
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
            // The current code goes into the picker, and the chosen code comes back through the
            // same variable.
            qint32 code = m_e.OperaNro;
            WCONSULTANOMENCLADOR::QVObjDsp(option, code);
            m_e.OperaNro = qint16(code);
        },
        AfterCall::Refresh);
#endif
    // The code is left selected so that typing replaces it.
    m_code->setFocus(Qt::OtherFocusReason);
    m_code->selectAll();
}

void WNUEVAOPERA::save()
{
    // Edits not yet left are read before the save rule sees the entry.
    ReadEditedFields();
    operations::Outcome out;
    callProcedure([&] { out = operation_save::save(m_e, *this); });
    apply(out);
}

void WNUEVAOPERA::takeParcels(operations::OperationEntry &e)
{
    // Only PPadTotal and taken come back into the entry; the other values are passed in for
    // display and for the parcels panel's own checks.
    callAndReturn(
        [&e] {
            WPartidaParams p;
            p.deed = e.deed;
            p.OperaDescrip = e.OperaDescrip;
            p.OperaNro = e.OperaNro;
            p.PPadTotal = e.PPadTotal;
            p.OperaBaseImp = e.OperaBaseImp;
            p.PCabFecha = e.PCabFecha;
            p.taken = e.taken;
            WPARTIDAINMOBILIARIA::QVObjDsp(p);
            e.PPadTotal = p.PPadTotal;
            e.taken = p.taken;
        },
        AfterCall::Redisplay);
}

bool WNUEVAOPERA::askPerceive(operations::OperationEntry &e)
{
    // The question is asked about what the panel shows.
    showAll();
    // Avisa starts at 0, and the entry's stored answer and tax are what the question opens on.
    WPercibeParams p { 0, e.PDetPercibe, e.PDetNoPerc, e.PDetLiqNro, e.PDetLiqAno, e.PDetImpDeu,
        e.PDetImpSel };
    callAndReturn([&p] { WPERCIBE::QVObjDsp(p); }, AfterCall::Redisplay);
    e.Avisa = p.Avisa;
    // Only Avisa 1 means the clerk accepted; otherwise the entry keeps its previous answer, and
    // only Avisa is recorded.
    if (p.Avisa != 1)
        return false;
    // The answer's Xpercibe and Xrepu2 are stored as PDetPercibe and PDetNoPerc.
    e.PDetPercibe = p.Xpercibe;
    e.PDetNoPerc = p.Xrepu2;
    e.PDetLiqNro = p.PDetLiqNro;
    e.PDetLiqAno = p.PDetLiqAno;
    e.PDetImpDeu = p.PDetImpDeu;
    return true;
}

void WNUEVAOPERA::setStatusText(const QString &text)
{
    // The text is remembered so that activated can restore it on status slot 3 when the panel
    // comes back to the front.
    m_status = text;
    DeedPanelBase::setStatusText(3, text);
}
