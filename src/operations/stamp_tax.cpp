#include "operations/stamp_tax.h"

#include "operations/operation_controls.h"
#include "runtime/messages.h"
#include "runtime/qv_stdfu_mod.h"

namespace stamp_tax {

namespace ctl = operations::ctl;
using operations::TaxRule;

namespace {

const Currency Hundred = Currency::fromInt(100);

bool isYearsCode(qint16 code)
{
    return code == 7 || code == 9;
}

// The share of the valuation that forms the base; 0 when the code has none.
double valuationShare(qint16 code)
{
    switch (code) {
    case 1:
        return 0.9;
    case 2:
        return 0.8;
    case 3:
        return 0.7;
    case 4:
        return 0.6;
    case 5:
        return 0.4;
    case 6:
        return 0.2;
    case 12:
    case 93:
        return 0.5;
    default:
        return 0.0;
    }
}

void grantorsAmount(OperationEntry &e, bool withExemption)
{
    e.PDetImpCalc = e.OperaImpFijo * e.Xotorga;
    if (withExemption)
        e.PDetImpCalc = lessExemption(e.PDetImpCalc, e.PDetPorExe);
    e.PDetImpSel = e.PDetImpCalc;
}

void rate9999(OperationEntry &e)
{
    e.PDetImpCalc = (e.PDetBImp * e.Pdetalic2).dividedBy(Hundred);
    e.PDetImpSel = e.PDetImpCalc;
}

void exemptionRules(OperationEntry &e)
{
    if (e.PDetValFis > Currency()) {
        baseFromValuation(e, true);
        rateStep(e);
    }
    if (e.PDetBImp > Currency())
        rateStep(e);
    if (e.Xotorga > 0)
        grantorsAmount(e, true);
    else if (e.OperaImpFijo > Currency())
        fixedAmountRule(e);
    if (e.PDetValFis > Currency()) {
        if (e.OperaNro == 7)
            yearsRule7(e);
        else if (e.OperaNro == 9)
            yearsRule9(e);
    }
}

void subjectRules(OperationEntry &e, bool clearExemption)
{
    if (clearExemption) {
        e.PDetPorExe = Currency();
        e.PDetResAno = 0;
        e.PDetResNro = 0;
    }
    if (e.PDetValFis > Currency()) {
        baseFromValuation(e, false);
        rateStep(e);
    }
    if (e.PDetBImp > Currency())
        rateStep(e);
    if (e.OperaImpFijo > Currency()) {
        e.layout.lock(ctl::edtQVVPdetbimp);
        fixedAmountRule(e);
    }
}

} // namespace

Currency scaled(Currency amount, double fraction)
{
    return Currency::fromDouble(
        qv_stdfu_mod::RoundHalfEven(Variant(amount.toDouble() * fraction), 4));
}

Currency lessExemption(Currency tax, Currency percentage)
{
    if (percentage <= Currency())
        return tax;
    if (percentage > Hundred)
        percentage = Hundred;
    return tax - scaled(tax, percentage.toDouble() / 100.0);
}

void baseFromValuation(OperationEntry &e, bool keepOthers)
{
    if (e.OperaNro == 7)
        return;
    const double share = valuationShare(e.OperaNro);
    if (share > 0.0)
        e.PDetBImp = scaled(e.PDetValFis, share);
    else if (!keepOthers)
        e.PDetBImp = e.PDetValFis;
}

void rateStep(OperationEntry &e)
{
    e.PDetImpCalc = e.PDetBImp * e.OperaAlic;
    e.layout.setCaption(ctl::Tit_impcalculado, QStringLiteral("Imp. Calculado"));
    if (e.PDetImpCalc < e.OperaMinimo) {
        e.PDetImpCalc = e.OperaMinimo;
        e.layout.setCaption(ctl::Tit_impcalculado, QStringLiteral("Importe Mínimo"));
    }
    e.PDetImpCalc = lessExemption(e.PDetImpCalc, e.PDetPorExe);
    e.PDetImpSel = e.PDetImpCalc;
}

void fixedAmountRule(OperationEntry &e)
{
    e.PDetImpCalc = lessExemption(e.OperaImpFijo, e.PDetPorExe);
    e.PDetImpSel = e.PDetImpCalc;
}

int yearBlocks(int years)
{
    if (years <= 10)
        return 1;
    if (years > 100)
        return 0;
    return (years + 9) / 10;
}

void yearsRule7(OperationEntry &e)
{
    e.PDetBImp = scaled(e.PDetValFis, 0.2) * yearBlocks(e.PDetCantAno);
    rateStep(e);
}

void yearsRule9(OperationEntry &e)
{
    e.PDetBImp = scaled(e.PDetValFis, 0.05) * e.PDetCantAno;
    rateStep(e);
}

int quantityFactor(int quantity, const Date &deedDate)
{
    static const Date from2016 = *Date::fromYmd(2016, 1, 1);
    if (quantity > 60 || deedDate >= from2016)
        return quantity;
    return (quantity + 2) / 3;
}

void quantityRule(OperationEntry &e)
{
    if (e.PDetCantAno < 1)
        return;
    e.PDetImpSel = e.PDetImpCalc * quantityFactor(e.PDetCantAno, e.PCabFecha);
}

Outcome valuationExit(OperationEntry &e)
{
    Outcome out;
    if (e.PDetValFis <= Currency())
        return out;
    e.layout.lock(ctl::edtQVVPdetbimp);
    baseFromValuation(e, false);
    rateStep(e);
    e.lastRule = TaxRule::Valuation;
    out.focus = isYearsCode(e.OperaNro) ? ctl::edtQVVPdetcantano : ctl::edtQVVPdetimpsel;
    return out;
}

Outcome baseExit(OperationEntry &e)
{
    if (e.PDetBImp <= Currency())
        return {};
    // A typed operation's tax comes only from what was typed for it.
    if (e.OperaNro == TypedCode) {
        if (e.Pdetalic2 > Currency()) {
            rate9999(e);
            e.lastRule = TaxRule::Rate9999;
        }
        return {};
    }
    rateStep(e);
    e.lastRule = TaxRule::Base;
    return {};
}

Outcome subjectExit(OperationEntry &e)
{
    if ((e.PDetSujeto != 1 && e.PDetSujeto != 4) || e.OperaNro == TypedCode)
        return {};
    subjectRules(e, true);
    e.lastRule = TaxRule::Subject;
    return {};
}

Outcome exemptionExit(OperationEntry &e)
{
    Outcome out;
    if (e.PDetPorExe > Hundred) {
        e.PDetPorExe = Currency();
        messages::info(ExemptionTooHigh);
        out.focus = ctl::edtQVVPdetporexe;
        return out;
    }
    // No exemption applies to a typed operation.
    if (e.PDetPorExe <= Currency() || e.OperaNro == TypedCode)
        return out;
    exemptionRules(e);
    e.lastRule = TaxRule::Exemption;
    return out;
}

Outcome yearsExit(OperationEntry &e)
{
    if (e.PDetValFis > Currency()) {
        if (e.PDetCantAno > 0 && isYearsCode(e.OperaNro)) {
            if (e.OperaNro == 7)
                yearsRule7(e);
            else
                yearsRule9(e);
            e.lastRule = TaxRule::YearsOrQuantity;
        }
    } else if (e.PDetCantAno >= 1) {
        quantityRule(e);
        e.lastRule = TaxRule::YearsOrQuantity;
    }
    return {};
}

Outcome grantorsExit(OperationEntry &e)
{
    if (e.Xotorga > 0) {
        grantorsAmount(e, false);
        e.lastRule = TaxRule::Grantors;
    }
    return {};
}

Outcome calculationType9999(OperationEntry &e)
{
    const QString typed[] = { ctl::edtQVVPdetbimp, ctl::edtQVVPdetalic2, ctl::edtQVVOperaimpfijo2 };
    if (e.Operatipo2 == 1) {
        e.OperaBaseImp = Currency();
        e.Pdetalic2 = Currency();
        e.Operaimpfijo2 = Currency();
        for (const QString &c : typed)
            e.layout.show(c);
        e.layout.unlock(ctl::edtQVVPdetalic2);
        e.layout.unlock(ctl::edtQVVOperaimpfijo2);
    } else if (e.Operatipo2 == 2 || e.Operatipo2 == 3) {
        e.PDetBImp = Currency();
        e.Pdetalic2 = Currency();
        e.Operaimpfijo2 = Currency();
        e.PDetImpCalc = Currency();
        e.PDetImpSel = Currency();
        for (const QString &c : typed)
            e.layout.hide(c);
        e.OperaCalculo
            = e.Operatipo2 == 2 ? QStringLiteral("NO GRAVADO") : QStringLiteral("EXENTA");
        e.lastRule = TaxRule::Type9999;
    }
    return {};
}

Outcome rate9999Exit(OperationEntry &e)
{
    Outcome out;
    if (e.Pdetalic2 > Currency() && e.OperaNro == TypedCode) {
        rate9999(e);
        e.lastRule = TaxRule::Rate9999;
        out.refresh = true;
    }
    return out;
}

Outcome fixed9999Exit(OperationEntry &e)
{
    if (e.Operaimpfijo2 > Currency()) {
        e.PDetBImp = Currency();
        e.Pdetalic2 = Currency();
        e.layout.lock(ctl::edtQVVPdetbimp);
        e.layout.lock(ctl::edtQVVPdetalic2);
        e.PDetImpCalc = e.Operaimpfijo2;
        e.PDetImpSel = e.Operaimpfijo2;
        e.lastRule = TaxRule::Fixed9999;
    } else {
        e.layout.unlock(ctl::edtQVVPdetbimp);
        e.layout.unlock(ctl::edtQVVPdetalic2);
    }
    return {};
}

void typedRule(OperationEntry &e)
{
    if (e.Operatipo2 == 2 || e.Operatipo2 == 3) {
        e.PDetImpCalc = Currency();
        e.PDetImpSel = Currency();
    } else if (e.Operaimpfijo2 > Currency()) {
        e.PDetImpCalc = e.Operaimpfijo2;
        e.PDetImpSel = e.Operaimpfijo2;
    } else {
        rate9999(e);
    }
}

void recomputeLastRule(OperationEntry &e)
{
    if (e.OperaNro == TypedCode) {
        if (e.lastRule != TaxRule::None)
            typedRule(e);
        return;
    }
    switch (e.lastRule) {
    case TaxRule::None:
        break;
    case TaxRule::FixedAmount:
        if (e.OperaImpFijo > Currency())
            fixedAmountRule(e);
        break;
    case TaxRule::Valuation:
        valuationExit(e);
        break;
    case TaxRule::Base:
        baseExit(e);
        break;
    case TaxRule::Subject:
        // The exemption typed since is the user's: it stays and counts.
        if (e.PDetSujeto == 1 || e.PDetSujeto == 4)
            subjectRules(e, false);
        break;
    case TaxRule::Exemption:
        exemptionRules(e);
        break;
    case TaxRule::YearsOrQuantity:
        yearsExit(e);
        break;
    case TaxRule::Grantors:
        grantorsExit(e);
        break;
    case TaxRule::Type9999:
    case TaxRule::Rate9999:
    case TaxRule::Fixed9999:
        break;
    }
}

} // namespace stamp_tax
