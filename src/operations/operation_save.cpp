#include "operations/operation_save.h"

#include "agents/agents_support.h"
#include "operations/code_gate.h"
#include "operations/deed_parcels.h"
#include "operations/operation_controls.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/stamp_tax.h"
#include "reference/pcalculavenc_mod.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"

namespace operation_save {

namespace ctl = operations::ctl;
using namespace operations;

namespace {

constexpr qint16 FutureInstrumentCode = 88;

bool isProvincialAnswer(const QString &flag)
{
    const QString f = trimRight(flag);
    return f == QLatin1String("S") || f == QLatin1String("N");
}

// The instrument's state, the deadline worked out again; messages only when told.
int instrumentState(OperationEntry &e, bool show)
{
    int state = NoError;
    auto fail = [&](int s) {
        state = s;
        if (show)
            messages::info(stateMessage(e, s));
    };
    if (e.PDetFecInst > e.PCabFecha)
        fail(InstrumentAfterDeed);
    if (e.OperaNro != FutureInstrumentCode && e.PDetFecInst > e.today)
        fail(InstrumentAfterToday);
    Date deadline = e.PDetFecVen;
    qint32 late = 0;
    if (PCALCULAVENC_MOD::Execute(e.PDetFecInst, e.PCabFecha, e.PDetProvin, deadline, late)) {
        e.PDetFecVen = deadline;
        e.daysLate = late;
    }
    if (e.daysLate > 0)
        fail(InstrumentLate);
    return state;
}

PGRABADETALLE_MOD::Line lineOf(const OperationEntry &e)
{
    PGRABADETALLE_MOD::Line l;
    l.deed = e.deed;
    l.OperaNro = e.OperaNro;
    l.OperaDescrip = e.OperaDescrip;
    l.PDetAlic = e.PDetAlic;
    l.PDetBImp = e.PDetBImp;
    l.PDetCantAno = e.PDetCantAno;
    l.PDetFecInst = e.PDetFecInst;
    l.PDetFecVen = e.PDetFecVen;
    l.PDetImpCalc = e.PDetImpCalc;
    l.PDetImpDeu = e.PDetImpDeu;
    l.PDetImpSel = e.PDetImpSel;
    l.PDetLiqAno = e.PDetLiqAno;
    l.PDetLiqNro = e.PDetLiqNro;
    l.PDetMasDe = e.PDetMasDe;
    l.PDetNoPerc = e.PDetNoPerc;
    l.PDetPercibe = e.PDetPercibe;
    l.PDetPorExe = e.PDetPorExe;
    l.PDetSujeto = e.PDetSujeto;
    l.PDetTipExe = e.PDetTipExe;
    l.OperaTipo = e.OperaTipo;
    l.PDetValFis = e.PDetValFis;
    l.PDetProvin = e.PDetProvin;
    l.Operaimpfijo2 = e.Operaimpfijo2;
    l.OperaCalculo = e.OperaCalculo;
    l.PDetResNro = e.PDetResNro;
    l.PDetResAno = e.PDetResAno;
    // The count of grantors goes with the operations whose panel asks for it.
    l.PDetOtorga = code_gate::asksGrantors(e.OperaNro) ? e.Xotorga : 0;
    // The line stands on the deed's parcels when its valuation is their total, taken by the clerk.
    l.PDetPartidas
        = e.valuationFromParcels && e.PPadTotal > Currency() && e.PDetValFis == e.PPadTotal ? 1 : 0;
    // Parcels taken and not stored go only with a line that stands on them.
    if (l.PDetPartidas == 1)
        l.parcels = e.taken;
    return l;
}

// A typed operation's description, type and rate become the line's.
void takeTypedValues(OperationEntry &e)
{
    if (e.OperaNro != stamp_tax::TypedCode)
        return;
    e.OperaDescrip = e.Operadescrip2;
    e.OperaTipo = e.Operatipo2;
    e.PDetAlic = e.Pdetalic2;
}

// A line on the parcels takes them as they are stored now, checked before the clerk is asked
// anything (read only: the store checks again in its transaction). When they changed, told is
// shown and the entry takes them as stored, their total and its tax shown for the next Grabar.
bool parcelsStillFit(OperationEntry &e, OperationHost &host, const QString &told)
{
    const PGRABADETALLE_MOD::Line line = lineOf(e);
    if (line.PDetPartidas != 1)
        return true;
    deed_parcels::Stored now;
    if (!deed_parcels::read(e.deed, now))
        return false;
    if (line.parcels.fits(now, line.PDetValFis))
        return true;
    messages::info(told);
    e.PPadTotal = now.total();
    // Parcels no stored line stands on are stored with this line, as the parcels panel hands
    // them back.
    e.taken = {};
    if (now.standing.isEmpty() && !now.parcels.isEmpty())
        e.taken = { true, now, now.parcels };
    deed_parcels::takeTotal(e, e.PPadTotal);
    stamp_tax::apply(e);
    host.setStatusText(code_gate::baseStatus(e));
    return false;
}

bool storeLine(OperationEntry &e)
{
    auto line = lineOf(e);
    const bool stored = PGRABADETALLE_MOD::Execute(line);
    e.OperaCalculo = line.OperaCalculo;
    return stored;
}

Outcome refuse(const QString &reason, const QString &focus = {})
{
    messages::info(reason);
    messages::info(NotStored);
    Outcome out;
    out.focus = focus;
    return out;
}

// "Ingrese ..." naming the field of a value the tax is taken from as the panel captions it.
Outcome refuseMissing(const OperationEntry &e, stamp_tax::TaxValue missing)
{
    using stamp_tax::TaxValue;
    const auto named = [&e](const QString &label, const QString &designed) {
        const QString caption = e.layout.caption(label);
        return caption.isEmpty() ? designed : caption;
    };
    const auto ask = [](const QString &caption) {
        return caption == QLatin1String("Valor Mayor") ? QStringLiteral("Ingrese el Valor Mayor")
                                                       : QStringLiteral("Ingrese la ") + caption;
    };
    switch (missing) {
    case TaxValue::Valuation:
        return refuse(ask(named(ctl::Tit_valfiscal, QStringLiteral("Valuación Fiscal"))),
            ctl::edtQVVPdetvalfis);
    case TaxValue::Base:
        return refuse(
            ask(named(ctl::Tit_baseimp, QStringLiteral("Base Imponible"))), ctl::edtQVVPdetbimp);
    case TaxValue::Years:
        return refuse(QStringLiteral("Ingrese la Cantidad de Años"), ctl::edtQVVPdetcantano);
    case TaxValue::Quantity:
        return refuse(QStringLiteral("Ingrese la Cantidad"), ctl::edtQVVPdetcantano);
    case TaxValue::Grantors:
        return refuse(QStringLiteral("Ingrese la Cantidad de Otorgantes"), ctl::edtQVVXotorga);
    case TaxValue::TypedRate:
        return refuse(QStringLiteral("Ingrese la Alícuota"), ctl::edtQVVPdetalic2);
    case TaxValue::None:
        break;
    }
    return {};
}

} // namespace

QString stateMessage(const OperationEntry &e, int state)
{
    switch (state) {
    case InstrumentAfterDeed:
        return QStringLiteral("Debe ingresar Fecha menor a Fecha de Operación!");
    case InstrumentAfterToday:
        return QStringLiteral("La fecha del Inst. no puede ser mayor al día de la fecha!");
    case InstrumentLate:
        return QStringLiteral("Instrumento Vencido. Cant Días:")
            + qv_stdfu_mod::NumToText(Variant::longValue(e.daysLate), 6, 0)
            + QStringLiteral(". Debe concurrir a la QTR!");
    case NoInstrumentDate:
        return QStringLiteral("Ingrese Fecha de Instrumento!");
    case UnknownCode:
        return code_gate::RefusedCode;
    case NoDescription:
        return QStringLiteral("Debe Ingresar Descripción de la Operación");
    case NoCalculationText:
        return QStringLiteral("Debe Ingresar Base de Calculo de la Operación");
    default:
        return {};
    }
}

Outcome provincialExit(OperationEntry &e)
{
    e.provincialChecked = 0;
    if (!trimRight(e.PDetProvin).isEmpty()) {
        if (!isProvincialAnswer(e.PDetProvin)) {
            e.PDetProvin.clear();
            messages::info(TypeSOrN);
        } else {
            e.provincialChecked = 1;
        }
    }
    return {};
}

Outcome instrumentDateLeft(OperationEntry &e, const QString &text)
{
    int error = 0;
    const Date date
        = qv_stdfu_mod::TextToDate(text, QStringLiteral("dd/mm/yyyy"), e.PDetFecInst, error);
    if (error != 0) {
        messages::show(QStringLiteral("Fecha inválida"), QStringLiteral("NuevaOpera"));
        Outcome out;
        out.focus = ctl::edtQVVPdetfecinst;
        return out;
    }
    e.PDetFecInst = date;
    return instrumentDateExit(e);
}

Outcome instrumentDateExit(OperationEntry &e)
{
    if (e.provincialChecked != 1) {
        messages::info(AskProvincial);
        return {};
    }
    if (e.PDetFecInst.isEmpty())
        return {};
    e.errorState = NoError;
    const int state = instrumentState(e, true);
    if (state != NoError)
        e.errorState = state;
    return {};
}

int lineState(OperationEntry &e)
{
    int state = e.PDetFecInst.isEmpty() ? int(NoInstrumentDate) : instrumentState(e, false);
    const bool codeHeld
        = e.OperaNro > 0 && e.OperaNro == e.acceptedCode && !code_gate::isRefusedCode(e.OperaNro);
    if (!codeHeld)
        state = UnknownCode;
    return state;
}

Outcome save(OperationEntry &e, OperationHost &host)
{
    // The tax of the values as they stand, shown before anything is asked or stored.
    const bool taxInRange = stamp_tax::apply(e);
    int state = lineState(e);
    if (e.OperaNro == stamp_tax::TypedCode) {
        if (trimRight(e.Operadescrip2).isEmpty()) {
            messages::info(stateMessage(e, NoDescription));
            state = NoDescription;
        }
        if (trimRight(e.OperaCalculo).isEmpty()) {
            messages::info(QStringLiteral("Debe Ingresar Base de Cálculo de la Operación"));
            state = NoCalculationText;
        }
    }
    e.errorState = state;
    if (state != NoError)
        return refuse(stateMessage(e, state));
    if (!isProvincialAnswer(e.PDetProvin))
        return refuse(AskProvincial);
    if (e.PDetPorExe > Currency::fromInt(100))
        return refuse(stamp_tax::ExemptionTooHigh);
    // No tax of 0 for want of the value it is taken from.
    if (const auto missing = stamp_tax::missingValue(e); missing != stamp_tax::TaxValue::None)
        return refuseMissing(e, missing);
    if (!taxInRange)
        return refuse(stamp_tax::TaxOverflow);

    // From here on the line stored is the one shown when the question was answered.
    Outcome out;
    if (!parcelsStillFit(e, host, deed_parcels::changedShownAsStored()))
        return out;
    // Refused by the store for parcels changed since that check (the store tells it): the entry
    // takes them as they are stored now all the same.
    const auto stored = [&e, &host] {
        if (storeLine(e))
            return true;
        parcelsStillFit(e, host, deed_parcels::ShownAsStored);
        return false;
    };
    if (e.PDetImpSel <= Currency()) {
        takeTypedValues(e);
        const perceive_answer::StoredAnswer none = perceive_answer::untaxed();
        e.PDetPercibe = none.PDetPercibe;
        e.PDetNoPerc = none.PDetNoPerc;
        e.PDetLiqNro = none.PDetLiqNro;
        e.PDetLiqAno = none.PDetLiqAno;
        e.PDetImpDeu = none.PDetImpDeu;
        if (!stored())
            return out;
    } else {
        e.Avisa = host.askPerceive(e) ? 1 : 0;
        if (e.Avisa != 1) {
            messages::info(NotStoredAfterQuestion);
            return out;
        }
        takeTypedValues(e);
        if (!stored())
            return out;
        // The line is stored: a failed confirmation is shown by the store and the panel closes.
        PGRABAINMUE_MOD::Execute(e.deed, e.OperaNro);
    }
    out.close = true;
    return out;
}

} // namespace operation_save
