/*
 * Works out the stamp tax of one operation entry in compute, from the code's nomenclator values
 * and the fields fieldsOf says the code shows, and writes it back with apply. Code 9999 takes its
 * own path, typedTax, driven by its typed calculation type, fixed amount and rate. Each field exit
 * makes its own changes to the entry and then passes through showTax, which applies the tax again.
 * On an overflow it reports the error and sends the focus back. Fractions of money go through
 * double and are rounded back to four decimals, halves to even.
 */
#include "operations/stamp_tax.h"

#include "operations/operation_controls.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"

#include <algorithm>
#include <initializer_list>

namespace stamp_tax {

namespace ctl = operations::ctl;

namespace {

const Currency Hundred = Currency::fromInt(100);
const QString CalculatedCaption = QStringLiteral("Imp Calculado");
const QString FixedCaption = QStringLiteral("Importe Fijo");

bool among(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool between(int code, int from, int to)
{
    return code >= from && code <= to;
}

// The share of the valuation that forms the base; 0 when the code has none.
double valuationShare(int code)
{
    // Example: code 3 with a valuation of 1000 gives a base of 700 through scaled; a code without
    // a share leaves the valuation whole.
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

// A code counts only when it is positive and equals acceptedCode, so an unaccepted code computes
// nothing and asks for nothing.
bool isAccepted(const OperationEntry &e)
{
    return e.OperaNro > 0 && e.OperaNro == e.acceptedCode;
}

// The base the valuation gives: a share of it, the years rules of codes 7 and 9, else itself.
Currency valuationBase(const OperationEntry &e)
{
    const Currency v = e.PDetValFis;
    switch (e.OperaNro) {
    case 7:
        // Example: valuation 1000 and 25 years gives a fifth of 200 times yearBlocks(25) = 3, so
        // 600; above 100 years the base is 0.
        return scaled(v, 0.2) * yearBlocks(e.PDetCantAno);
    case 9:
        // Example: valuation 1000 and 4 years gives 50 × 4 = 200; with no years the whole
        // valuation stands.
        return e.PDetCantAno > 0 ? scaled(v, 0.05) * e.PDetCantAno : v;
    default: {
        const double share = valuationShare(e.OperaNro);
        return share > 0.0 ? scaled(v, share) : v;
    }
    }
}

void overflowCheck(TaxResult &r)
{
    r.overflow = r.PDetBImp.isOverflow() || r.PDetImpCalc.isOverflow() || r.PDetImpSel.isOverflow()
        || r.PDetAlic.isOverflow();
}

// Code 9999: nothing for "No Gravada" and "Exenta", else the typed fixed amount, else the base
// times the typed rate; no minimum, no exemption, no value of an earlier code.
TaxResult typedTax(const OperationEntry &e)
{
    TaxResult r;
    r.computed = true;
    r.caption = CalculatedCaption;
    // Types 2 and 3 return every amount as 0 and skip the overflow check, since nothing was
    // computed.
    if (e.Operatipo2 == 2 || e.Operatipo2 == 3)
        return r;
    // A positive typed fixed amount becomes the tax and leaves base and rate at 0. Both locks tell
    // apply to lock the base and typed-rate fields.
    if (e.Operaimpfijo2 > Currency()) {
        r.PDetImpCalc = e.Operaimpfijo2;
        r.PDetImpSel = e.Operaimpfijo2;
        r.baseLocked = true;
        r.typedRateLocked = true;
        return r;
    }
    r.PDetBImp = e.PDetBImp;
    r.PDetAlic = e.Pdetalic2;
    if (e.Pdetalic2 > Currency())
        r.PDetImpCalc = (e.PDetBImp * e.Pdetalic2).dividedBy(Hundred);
    r.PDetImpSel = r.PDetImpCalc;
    overflowCheck(r);
    return r;
}

} // namespace

bool isValuationCode(int c)
{
    // Some of these codes, such as 8 and 105, still end up without the valuation, because fieldsOf
    // takes it away from code 8 and from the fixed-amount codes.
    return between(c, 1, 9) || among(c, { 12, 13, 15, 16, 93 }) || between(c, 103, 106)
        || between(c, 110, 116);
}

QString valuationCaption(int code)
{
    return code == 111 ? QStringLiteral("Base Imponible") : QStringLiteral("Valuación Fiscal");
}

QString baseCaption(int code)
{
    return among(code, { 12, 17, 18, 19, 25, 26, 27, 28, 43, 46, 48, 111 })
        ? QStringLiteral("Valor Mayor")
        : QStringLiteral("Base Imponible");
}

QString totalCaption(int code, int operaTipo)
{
    // The empty deed date only affects the quantity flag, which these captions do not use.
    const CodeFields f = fieldsOf(code, operaTipo, EmptyDate);
    return f.base && !f.valuation ? baseCaption(code) : valuationCaption(code);
}

bool isFixedAmountCode(int c)
{
    return among(
        c, { 20, 22, 23, 24, 41, 42, 62, 105, 109, 117, 118, 125, 128, 140, 145, 146, 149, 151 });
}

CodeFields fieldsOf(int code, int operaTipo, const Date &deedDate)
{
    static const Date from2015 = *Date::fromYmd(2015, 1, 1);
    CodeFields f;
    if (code == TypedCode) {
        f.base = true;
        f.rate = true;
        f.subject = true;
        return f;
    }
    const bool grantor = code == 20 || code == 22;
    // An OperaTipo above 1 is one that compute treats as untaxed; such a code shows no base, rate
    // or subject.
    const bool taxed = operaTipo <= 1;
    f.fixedCode = isFixedAmountCode(code);
    const bool fixedOrGrantor = f.fixedCode || grantor;
    // Valuation and base never hold together: code 8 moves to the base, and fixed-amount or
    // grantor codes show neither. Example: taxed code 3 shows valuation and rate; code 20 shows
    // only grantors and subject.
    f.valuation = isValuationCode(code) && code != 8 && !fixedOrGrantor;
    f.base = (!isValuationCode(code) || code == 8) && !fixedOrGrantor && taxed;
    f.rate = !fixedOrGrantor && taxed;
    f.years = code == 7 || code == 9;
    f.quantity = (code == 42 || code == 140) && deedDate >= from2015;
    f.moreThan = code == 9;
    f.grantors = grantor;
    f.subject = taxed;
    return f;
}

TaxResult compute(const OperationEntry &e)
{
    if (!isAccepted(e))
        return {};
    if (e.OperaNro == TypedCode)
        return typedTax(e);
    const CodeFields f = fieldsOf(e.OperaNro, e.OperaTipo, e.PCabFecha);
    TaxResult r;
    r.computed = true;
    // OperaAlic is a fraction and is shown as a percent: 0.01 shows as 1.
    r.PDetAlic = e.OperaAlic * 100;
    r.caption = f.fixedCode ? FixedCaption : CalculatedCaption;
    // A valuation code never shows a base, so with a valuation of 0 its base stays 0.
    const bool valued = f.valuation && e.PDetValFis > Currency();
    if (valued)
        r.PDetBImp = valuationBase(e);
    else if (f.base)
        r.PDetBImp = e.PDetBImp;
    // Only the exempt subjects show the exemption.
    const Currency exemption
        = f.subject && e.PDetSujeto >= 2 && e.PDetSujeto <= 4 ? e.PDetPorExe : Currency();

    // The branches run by precedence: untaxed, then grantors, then fixed amount, then base times
    // rate. Example: a fixed amount of 50 with 3 grantors and a 10 % exemption gives 150 less 15,
    // so 135.
    if (e.OperaTipo > 1) {
        // "No Gravada" and "Exenta" carry no tax.
    } else if (f.grantors && e.Xotorga > 0) {
        r.PDetBImp = Currency();
        r.baseLocked = e.OperaImpFijo > Currency();
        r.PDetImpCalc = lessExemption(e.OperaImpFijo * e.Xotorga, exemption);
        r.PDetImpSel = r.PDetImpCalc;
    } else if (e.OperaImpFijo > Currency()) {
        // A row with a fixed amount decides by it, whatever else the code shows.
        r.PDetBImp = Currency();
        r.baseLocked = true;
        r.PDetImpCalc = lessExemption(e.OperaImpFijo, exemption);
        r.PDetImpSel = r.PDetImpCalc;
        // Example: quantity 7 on a deed before 2016 gives (7 + 2) / 3 = 3, so the selected tax is
        // three times the calculated one.
        if (f.quantity && e.PDetCantAno >= 1)
            r.PDetImpSel = r.PDetImpCalc * quantityFactor(e.PDetCantAno, e.PCabFecha);
    } else if (valued || r.PDetBImp > Currency()) {
        r.PDetImpCalc = r.PDetBImp * e.OperaAlic;
        r.caption = QStringLiteral("Imp. Calculado");
        // The minimum applies before the exemption. Example: 1000 × 0.01 = 10 is raised to a
        // minimum of 30, and a 50 % exemption then leaves 15.
        if (r.PDetImpCalc < e.OperaMinimo) {
            r.PDetImpCalc = e.OperaMinimo;
            r.caption = QStringLiteral("Importe Mínimo");
        }
        r.PDetImpCalc = lessExemption(r.PDetImpCalc, exemption);
        r.PDetImpSel = r.PDetImpCalc;
    }
    overflowCheck(r);
    return r;
}

TaxValue missingValue(const OperationEntry &e)
{
    if (!isAccepted(e))
        return TaxValue::None;
    if (e.OperaNro == TypedCode) {
        if (e.Operatipo2 == 2 || e.Operatipo2 == 3 || e.Operaimpfijo2 > Currency())
            return TaxValue::None;
        if (e.PDetBImp <= Currency())
            return TaxValue::Base;
        return e.Pdetalic2 > Currency() ? TaxValue::None : TaxValue::TypedRate;
    }
    const CodeFields f = fieldsOf(e.OperaNro, e.OperaTipo, e.PCabFecha);
    // Only subjects 2 to 4 take an exemption, the same ones compute uses, and a full exemption
    // needs nothing else.
    const bool fullyExempt
        = f.subject && e.PDetSujeto >= 2 && e.PDetSujeto <= 4 && e.PDetPorExe >= Hundred;
    if (e.OperaTipo > 1 || fullyExempt)
        return TaxValue::None;
    // Grantors are checked before the fixed amount, in compute's order, so a grantor code asks for
    // grantors even when it has a fixed amount.
    if (f.grantors)
        return e.Xotorga > 0 ? TaxValue::None : TaxValue::Grantors;
    if (e.OperaImpFijo > Currency())
        return f.quantity && e.PDetCantAno < 1 ? TaxValue::Quantity : TaxValue::None;
    if (f.valuation && e.PDetValFis <= Currency())
        return TaxValue::Valuation;
    if (f.base && e.PDetBImp <= Currency())
        return TaxValue::Base;
    // Code 9 multiplies a twentieth of the valuation by the years; code 7 counts none as one
    // block of ten.
    if (e.OperaNro == 9 && e.PDetCantAno < 1)
        return TaxValue::Years;
    return TaxValue::None;
}

bool apply(OperationEntry &e)
{
    const TaxResult r = compute(e);
    // When nothing is computed, the call counts as success and leaves every field as it was.
    if (!r.computed)
        return true;
    e.taxOverflow = r.overflow;
    if (r.overflow) {
        // Nothing is shown that could be taken for the tax.
        if (r.PDetBImp.isOverflow())
            e.PDetBImp = Currency();
        e.PDetImpCalc = Currency();
        e.PDetImpSel = Currency();
        return false;
    }
    e.PDetBImp = r.PDetBImp;
    e.PDetAlic = r.PDetAlic;
    e.PDetImpCalc = r.PDetImpCalc;
    e.PDetImpSel = r.PDetImpSel;
    e.layout.setCaption(ctl::Tit_impcalculado, r.caption);
    // Code 9999 locks or unlocks base and typed rate together on every call, so clearing the fixed
    // amount frees them again. Other codes only ever lock the base here.
    if (e.OperaNro == TypedCode) {
        e.Pdetalic2 = r.PDetAlic;
        for (const QString &c : { ctl::edtQVVPdetbimp, ctl::edtQVVPdetalic2 }) {
            if (r.baseLocked)
                e.layout.lock(c);
            else
                e.layout.unlock(c);
        }
    } else if (r.baseLocked) {
        e.layout.lock(ctl::edtQVVPdetbimp);
    }
    return true;
}

Currency scaled(Currency amount, double fraction)
{
    // Example: scaled(1234.5, 0.9) gives 1111.05.
    return Currency::fromDouble(
        qv_stdfu_mod::RoundHalfEven(Variant(amount.toDouble() * fraction), 4));
}

Currency lessExemption(Currency tax, Currency percentage)
{
    if (percentage <= Currency())
        return tax;
    // Example: a tax of 200 at 25 % loses 50, leaving 150; 120 % counts as 100 and leaves 0.
    if (percentage > Hundred)
        percentage = Hundred;
    const double off = (tax.toDouble() * percentage.toDouble()) / 100.0;
    return tax - Currency::fromDouble(qv_stdfu_mod::RoundHalfEven(Variant(off), 4));
}

int yearBlocks(int years)
{
    // Example: 10 years or fewer, including 0, give 1 block; 11 give 2; 100 give 10; 101 give 0.
    if (years <= 10)
        return 1;
    if (years > 100)
        return 0;
    return (years + 9) / 10;
}

int quantityFactor(int quantity, const Date &deedDate)
{
    static const Date from2016 = *Date::fromYmd(2016, 1, 1);
    // Example: before 2016, a quantity of 61 gives 61, but 60 gives 20 and 4 gives 2.
    if (quantity > 60 || deedDate >= from2016)
        return quantity;
    return (quantity + 2) / 3;
}

qint64 grantorCount(qint16 PDetOtorga, Currency PDetImpSel, qint16 PCabAno)
{
    if (PDetOtorga > 0)
        return PDetOtorga;
    // The tax over the fixed amount per grantor of the deed's year, to the nearest whole number,
    // halves to the even one.
    const int64_t unit = int64_t(PCabAno >= 2015 ? 100 : 10) * Currency::Scale;
    // Integer division truncates toward zero, so the rounding is done by hand. Example, from 2015:
    // 250 gives 2 with an exact half, and 2 is even, so it stays 2; 350 gives 3, which is odd, so
    // it becomes 4.
    int64_t n = PDetImpSel.raw() / unit;
    const int64_t rest = PDetImpSel.raw() % unit;
    const int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > unit || (twice == unit && n % 2 != 0))
        n += rest < 0 ? -1 : 1;
    return n;
}

Outcome showTax(OperationEntry &e, Outcome out, const QString &field)
{
    // A false apply means an amount was out of range. The focus goes back to the field and no
    // refresh is asked.
    if (!apply(e)) {
        messages::info(TaxOverflow);
        out.focus = field;
        out.refresh = false;
    }
    return out;
}

Outcome valuationExit(OperationEntry &e)
{
    Outcome out;
    if (e.PDetValFis > Currency()) {
        // A positive valuation locks the base; codes 7 and 9 move on to the years, the others to
        // the selected tax.
        e.layout.lock(ctl::edtQVVPdetbimp);
        out.focus
            = e.OperaNro == 7 || e.OperaNro == 9 ? ctl::edtQVVPdetcantano : ctl::edtQVVPdetimpsel;
    }
    return showTax(e, out, ctl::edtQVVPdetvalfis);
}

Outcome baseExit(OperationEntry &e)
{
    return showTax(e, {}, ctl::edtQVVPdetbimp);
}

Outcome subjectExit(OperationEntry &e)
{
    // Subject 4 clears the percentage and resolution but keeps the exemption type; only subject 1
    // clears that too.
    if (e.PDetSujeto == 1 || e.PDetSujeto == 4) {
        e.PDetPorExe = Currency();
        e.PDetResAno = 0;
        e.PDetResNro = 0;
        // "Alcanzado" hides the exemption group: nothing of it stays behind.
        if (e.PDetSujeto == 1)
            e.PDetTipExe = 0;
    }
    return showTax(e, {}, ctl::cmbQVVPdetsujeto);
}

Outcome exemptionExit(OperationEntry &e)
{
    Outcome out;
    if (e.PDetPorExe > Hundred) {
        // The percentage is cleared before showTax runs, so the tax shown carries no exemption.
        e.PDetPorExe = Currency();
        messages::info(ExemptionTooHigh);
        out.focus = ctl::edtQVVPdetporexe;
    }
    return showTax(e, out, ctl::edtQVVPdetporexe);
}

Outcome yearsExit(OperationEntry &e)
{
    return showTax(e, {}, ctl::edtQVVPdetcantano);
}

Outcome grantorsExit(OperationEntry &e)
{
    return showTax(e, {}, ctl::edtQVVXotorga);
}

Outcome calculationType9999(OperationEntry &e)
{
    const QString typed[] = { ctl::edtQVVPdetbimp, ctl::edtQVVPdetalic2, ctl::edtQVVOperaimpfijo2 };
    // Type 1 clears OperaBaseImp rather than PDetBImp, so a typed base stays in place.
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
        for (const QString &c : typed)
            e.layout.hide(c);
        // Types 2 and 3 write their caption into OperaCalculo; any other type changes no field
        // before showTax.
        e.OperaCalculo
            = e.Operatipo2 == 2 ? QStringLiteral("NO GRAVADO") : QStringLiteral("EXENTA");
    }
    return showTax(e, {}, ctl::cmbQVVOperatipo2);
}

Outcome rate9999Exit(OperationEntry &e)
{
    Outcome out;
    // A refresh is asked only once a positive rate has been typed on code 9999.
    out.refresh = e.Pdetalic2 > Currency() && e.OperaNro == TypedCode;
    return showTax(e, out, ctl::edtQVVPdetalic2);
}

Outcome fixed9999Exit(OperationEntry &e)
{
    // Base and rate are cleared so the typed fixed amount alone decides the tax in typedTax.
    if (e.Operaimpfijo2 > Currency()) {
        e.PDetBImp = Currency();
        e.Pdetalic2 = Currency();
    }
    return showTax(e, {}, ctl::edtQVVOperaimpfijo2);
}

} // namespace stamp_tax
