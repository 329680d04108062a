/*
 * Carries out the parcel line form's rules on a ParcelLine, writing the worked-out reference
 * valuation and tax base back into it and telling the clerk of each problem through info messages.
 * The leave handlers react to one field at a time. recompute and accept redo the sums from all the
 * values together before the line is stored.
 */
#include "operations/parcel_line.h"

#include "platform/values/text.h"
#include "runtime/dialogs/messages.h"

namespace parcel_line {

namespace {

const Currency Hundred = Currency::fromInt(100);

// Amounts and percentages are both Currency: 150000 at 50 gives 75000.
Currency percentOf(Currency amount, Currency percentage)
{
    return (amount * percentage).dividedBy(Hundred);
}

// With a nomenclator percentage of 80, a base of 150000 becomes 120000. A percentage of 0 or below
// leaves the base as it is.
Currency withBasePercentage(Currency base, Currency OperaBaseImp)
{
    return OperaBaseImp > Currency() ? percentOf(base, OperaBaseImp) : base;
}

// A valuation of 100000 gives 300000 for kind R and 200000 for any other kind, so callers check
// the kind first.
Currency referenceValuation(const ParcelLine &l)
{
    return l.PPadValFis * (trimRight(l.PPadTInmue) == QLatin1String("R") ? 3 : 2);
}

} // namespace

bool kindValid(const ParcelLine &l)
{
    const QString kind = trimRight(l.PPadTInmue);
    return kind == QLatin1String("R") || kind == QLatin1String("U");
}

void valuationLeft(ParcelLine &l)
{
    if (!kindValid(l))
        messages::info(WrongKind);
    else if (l.PPadValFis <= Currency())
        messages::info(NoValuation);
    else
        l.PPadVIR = referenceValuation(l);
}

void shareLeft(ParcelLine &l, Currency OperaBaseImp)
{
    if (l.PPadParteInd <= Currency()) {
        messages::info(NoShare);
        return;
    }
    Currency m = l.PPadVIR;
    if (l.PPadPrecCon > Currency() && m < l.PPadPrecCon)
        m = l.PPadPrecCon;
    l.PPadImporte = withBasePercentage(percentOf(m, l.PPadParteInd), OperaBaseImp);
}

void kindLeft(const ParcelLine &l)
{
    if (!kindValid(l))
        messages::info(WrongKindShort);
}

void recompute(ParcelLine &l, Currency OperaBaseImp)
{
    // A kind changed after the valuation was left must not keep the other kind's VIR.
    if (kindValid(l) && l.PPadValFis > Currency())
        l.PPadVIR = referenceValuation(l);
    Currency m = l.PPadVIR;
    for (Currency v : { l.PPadValFis, l.PPadPrecCon })
        if (v > Currency() && m < v)
            m = v;
    l.PPadImporte = withBasePercentage(percentOf(m, l.PPadParteInd), OperaBaseImp);
}

bool accept(ParcelLine &l, Currency OperaBaseImp, const std::function<void()> &display)
{
    const auto redisplay = [&] {
        if (display)
            display();
    };
    // The values are worked out before the checks, so the zero-tax check judges the recomputed
    // amount.
    recompute(l, OperaBaseImp);
    redisplay();
    const struct
    {
        bool failed;
        const char *message;
    } checks[] = {
        { l.PPadPadReg <= 0, "Debe Ingresar Nro. de Reg.!" },
        { l.PPadPadPad <= 0, "Debe Ingresar Nro. de Padrón!" },
        { l.PPadCert <= 0, "Debe Ingresar Nro. de Certificado!" },
        { l.PPadFecReg.isEmpty(), "Debe Ingresar Fecha de Certificado!" },
        { l.PPadValFis <= Currency(), "Debe Ingresar Valuación Fiscal!" },
        { l.PPadImporte <= Currency(), "Impuesto Calculado no debe ser cero!" },
        { !kindValid(l), "Debe ingresar Tipo Inmueble R ó U" },
        { l.PPadParteInd <= Currency(), "No tiene Parte Indivisa" },
    };
    bool storable = true;
    // Every failed check is told in the order listed, not only the first, before the closing No
    // Graba.
    for (const auto &c : checks) {
        if (!c.failed)
            continue;
        storable = false;
        redisplay();
        messages::info(QString::fromUtf8(c.message));
    }
    if (!storable) {
        redisplay();
        messages::info(NotStored);
        redisplay();
        return false;
    }
    // A share above 100 is checked only once all the other checks pass, and it is refused without
    // the No Graba message.
    if (l.PPadParteInd > Hundred) {
        messages::info(PGRABADATOSPADRON_MOD::ShareTooHigh);
        return false;
    }
    return true;
}

} // namespace parcel_line
