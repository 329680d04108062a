/*
 * Shows one stored operation line of a deed read-only. The constructor builds the whole form once,
 * binding its fields to the members. onStart loads the line by deed key and line number and takes
 * the description and calculation from the nomenclator, or from the line itself for the typed
 * operation code. It then applies the layout for that code and displays. showParcels hands the
 * same deed and operation to the parcel panel and redisplays when it returns.
 */
#include "operations/wvisualizaopera.h"

#include "operations/operation_controls.h"
#include "operations/operation_view.h"
#include "operations/wpartidainmobi2.h"
#include "platform/values/text.h"
#include "reference/ptraenomencla_mod.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ctl = operations::ctl;

namespace {

const QString Upper = QStringLiteral(">");

} // namespace

WVISUALIZAOPERA::WVISUALIZAOPERA()
    : DeedFramePanel(QStringLiteral("WVISUALIZAOPERA"))
{
    buildControls();
}

WVISUALIZAOPERA::~WVISUALIZAOPERA() = default;

void WVISUALIZAOPERA::buildControls()
{
    // l is a reference to m_line, so each address handed to the form is a field of the member
    // itself. initAll later resets m_line by assignment, which leaves those addresses valid.
    PTRAEPERCEDETA_MOD::StoredLine &l = m_line;
    buildOperationForm({ &m_deed, &l.PDetOperaNro, &m_descrip, &m_calculo, &l.PDetFecInst,
        &l.PDetSujeto, &l.PDetTipExe, &l.PDetResNro, &l.PDetResAno, &l.PDetPorExe, &l.PDetValFis,
        &l.PDetCantAno, &l.PDetBImp, &l.PDetOtorga, &l.PDetAlic, &l.PDetImpCalc, &m_tipo2, &m_fijo2,
        &l.PDetImpSel, QStringLiteral("Por Art 112 Dec.Reg.") });
    boldLabel(QStringLiteral("lbl53"), "Provincial", LabelLeft, 2850);
    boldLabel(QStringLiteral("lbl55"), "(S/N)", LabelLeft + 1100, 2850);
    auto *provin = textField(QStringLiteral("edtQVVPdetprovin"), 2, &l.PDetProvin, Upper);
    provin->setMaxLength(2);
    place(provin, FieldLeft, 2800, 500, 330);
    // PDetMasDe is shown through showMoreThan on every display; the box itself stays disabled so
    // it cannot be toggled.
    moreThanBox()->setEnabled(false);
    // A view changes nothing: every field is shown only, whatever the code's layout unlocks.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        keepLocked(edit);
    // The lock is applied after the form, provincial field included, has been built, so every line
    // edit and combo box created so far is covered.
    for (QComboBox *list : findChildren<QComboBox *>())
        keepLocked(list);

    auto *parcels = addButton(QStringLiteral("qvBtn60"),
        { .caption = QStringLiteral("Visualiza Inmue"),
            .id = QStringLiteral("Visualiza Inmue"),
            .handler = [this] { showParcels(); },
            .text = QStringLiteral("Visualiza Inmue") });
    // The parcel button sits left of Cancel on the same row.
    place(parcels, 3500, 6230, 2000, 480);
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    place(cancel, 5700, 6170, 1440, 600);
}

void WVISUALIZAOPERA::initAll()
{
    // Every member bound at construction is reset by assignment, never replaced, so the bindings
    // still point at live storage.
    m_deed = operations::DeedKey();
    m_line = PTRAEPERCEDETA_MOD::StoredLine();
    m_descrip.clear();
    m_calculo.clear();
    m_tipo2 = 0;
    m_fijo2 = Currency();
}

void WVISUALIZAOPERA::onStart()
{
    m_deed = params.deed;
    params.PCabFecha = qvdtfun_mod::DateOnly(Variant(params.PCabFecha));
    callProcedure([this] { PTRAEPERCEDETA_MOD::Execute(m_deed, params.PDetNro, m_line); });
    const qint16 code = m_line.PDetOperaNro;
    PTRAENOMENCLA_MOD::OperaValues opera;
    // The nomenclator is read only for a positive code other than the typed one. For a code of 0
    // or below, opera keeps its defaults: description and calculation come out empty, and
    // layoutFor gets the default OperaTipo.
    if (code > 0 && code != PTRAENOMENCLA_MOD::TypedOperation)
        callProcedure([&] { PTRAENOMENCLA_MOD::Execute(code, opera); });
    // The typed operation carries its own wording on the line, so the nomenclator values are not
    // used for it.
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
    // Called from start, refresh and after the parcel panel, so the box and the bound fields
    // always show the same line.
    showMoreThan(m_line.PDetMasDe);
}

void WVISUALIZAOPERA::showParcels()
{
    // The form's values are read back into their bound variables before another panel takes over.
    ReadEditedFields();
    callAndReturn(
        [this] {
            WPartida2Params p { m_deed, m_descrip, m_line.PDetOperaNro };
            WPARTIDAINMOBI2::QVObjDsp(p);
        },
        AfterCall::Redisplay);
    // The line is redisplayed once the parcel panel has returned.
    showAll();
}
