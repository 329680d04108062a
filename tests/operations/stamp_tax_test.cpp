/*
 * Replays stamp_tax's field-exit handlers on an OperationEntry in the order a clerk would leave
 * the fields, then checks the base, calculated and stamped amounts. Each Step sets one field and
 * calls that field's exit, and a Case chains Steps from a starting entry. The remaining tests
 * cover the four-decimal half-to-even rounding helpers, the year-block and quantity-factor tables,
 * and where the focus goes and which fields lock after each exit. They also check the refusal of
 * an exemption above 100 and that apply recomputes from values changed without leaving their
 * field.
 */
#include "operations/operation_controls.h"
#include "operations/stamp_tax.h"
#include "operations_fixture.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "support/scripted_messages.h"

#include <functional>
#include <vector>

using namespace operations_test;
using operations::OperationEntry;
namespace ctl = operations::ctl;

namespace {

using Step = std::function<void(OperationEntry &)>;

Step valuation(const char *v)
{
    // The lambda captures the literal's pointer by value; string literals outlive the Step.
    return [=](OperationEntry &e) {
        e.PDetValFis = C(v);
        stamp_tax::valuationExit(e);
    };
}
Step base(const char *v)
{
    return [=](OperationEntry &e) {
        e.PDetBImp = C(v);
        stamp_tax::baseExit(e);
    };
}
Step years(int n)
{
    return [=](OperationEntry &e) {
        e.PDetCantAno = qint16(n);
        stamp_tax::yearsExit(e);
    };
}
Step exemption(const char *pct)
{
    return [=](OperationEntry &e) {
        e.PDetPorExe = C(pct);
        stamp_tax::exemptionExit(e);
    };
}
Step subject(int s)
{
    return [=](OperationEntry &e) {
        e.PDetSujeto = qint16(s);
        stamp_tax::subjectExit(e);
    };
}
Step grantors(int n)
{
    return [=](OperationEntry &e) {
        e.Xotorga = qint16(n);
        stamp_tax::grantorsExit(e);
    };
}
// What the code exit shows for a code with a fixed amount.
Step codeWithFixedAmount()
{
    return [](OperationEntry &e) { stamp_tax::apply(e); };
}
// For code 9999 the typed calculation type picks the rule: 1 is taxed, 2 shows "NO GRAVADO", 3
// shows "EXENTA" and zeroes the figures.
Step typedType(int t)
{
    return [=](OperationEntry &e) {
        e.Operatipo2 = qint16(t);
        stamp_tax::calculationType9999(e);
    };
}
Step typedRate(const char *r)
{
    return [=](OperationEntry &e) {
        e.Pdetalic2 = C(r);
        stamp_tax::rate9999Exit(e);
    };
}
Step typedFixed(const char *f)
{
    return [=](OperationEntry &e) {
        e.Operaimpfijo2 = C(f);
        stamp_tax::fixed9999Exit(e);
    };
}

// base, calculated and stamped are decimal texts compared through C against PDetBImp, PDetImpCalc
// and PDetImpSel.
struct Case
{
    const char *name;
    OperationEntry start;
    std::vector<Step> steps;
    const char *base;
    const char *calculated;
    const char *stamped;
    const char *caption; // nullptr: not checked
};

} // namespace

TEST(StampTax, FieldExitsReplayedInOrderGiveTheFiguresOfEachRule)
{
    // Worked figures: code 1 taxes 90 % of the valuation, so 500 gives a base of 450 and 4.5 at 1
    // %. A minimum of 10 replaces 4.5 and changes the caption. Code 6 takes 20 % (10000 gives
    // 2000) and code 12 takes half.
    const Case cases[] = {
        { "valuation share of code 1", entry(1, "0.01"), { valuation("500") }, "450", "4.5", "4.5",
            "Imp. Calculado" },
        { "minimum", entry(1, "0.01", "10"), { valuation("500") }, "450", "10", "10",
            "Importe Mínimo" },
        { "exemption reduces the minimum", entry(1, "0.01", "10"),
            { valuation("500"), subject(2), exemption("50") }, "450", "5", "5", "Importe Mínimo" },
        { "no exemption without an exempt subject", entry(1, "0.01", "10"),
            { valuation("500"), exemption("50") }, "450", "10", "10", "Importe Mínimo" },
        { "code 6", entry(6, "0.01"), { valuation("10000") }, "2000", "20", "20", nullptr },
        { "code 12 half", entry(12, "0.01"), { valuation("1000.01") }, "500.005", "5", "5",
            nullptr },
        { "code 7, 25 years", entry(7, "0.01"), { valuation("50000"), years(25) }, "30000", "300",
            "300", nullptr },
        { "code 7, 101 years", entry(7, "0.01", "15"), { valuation("50000"), years(101) }, "0",
            "15", "15", "Importe Mínimo" },
        { "code 7, 10 years", entry(7, "0.01"), { valuation("50000"), years(10) }, "10000", "100",
            "100", nullptr },
        { "code 9, 4 years", entry(9, "0.01"), { valuation("50000"), years(4) }, "10000", "100",
            "100", nullptr },
        { "code 8 typed base", entry(8, "0.02"), { base("1234.56") }, "1234.56", "24.6912",
            "24.6912", nullptr },
        { "quantity 7 on a 2015 deed", entry(140, "0", "0", "150", D(2015, 3, 1)),
            { codeWithFixedAmount(), years(7) }, "0", "150", "450", nullptr },
        { "quantity 61 on a 2015 deed", entry(140, "0", "0", "150", D(2015, 3, 1)),
            { codeWithFixedAmount(), years(61) }, "0", "150", "9150", nullptr },
        { "quantity 7 on a 2016 deed", entry(140, "0", "0", "150", D(2016, 1, 1)),
            { codeWithFixedAmount(), years(7) }, "0", "150", "1050", nullptr },
        { "quantity 0 changes nothing", entry(140, "0", "0", "150", D(2015, 3, 1)),
            { codeWithFixedAmount(), years(0) }, "0", "150", "150", nullptr },
        { "grantors", entry(20, "0", "0", "100"), { grantors(3) }, "0", "300", "300", nullptr },
        { "grantors then exemption", entry(20, "0", "0", "100"),
            { grantors(3), subject(3), exemption("10") }, "0", "270", "270", nullptr },
        { "fixed amount less exemption", entry(23, "0", "0", "80"),
            { codeWithFixedAmount(), subject(2), exemption("25") }, "0", "60", "60", nullptr },
        { "Alcanzado clears an exemption", entry(1, "0.01"),
            { valuation("500"), subject(2), exemption("30"), subject(1) }, "450", "4.5", "4.5",
            nullptr },
        { "exemption back to 0 gives the full tax again", entry(1, "0.01"),
            { valuation("500"), subject(2), exemption("30"), exemption("0") }, "450", "4.5", "4.5",
            nullptr },
        { "9999 rate", entry(9999), { typedType(1), base("12345.67"), typedRate("2.000") },
            "12345.67", "246.9134", "246.9134", nullptr },
        { "9999 base changed after the rate", entry(9999),
            { typedType(1), base("100"), typedRate("2"), base("300") }, "300", "6", "6", nullptr },
        { "9999 fixed amount", entry(9999),
            { typedType(1), base("12345.67"), typedRate("2.000"), typedFixed("200") }, "0", "200",
            "200", nullptr },
        { "9999 exempt", entry(9999), { typedType(1), base("500"), typedRate("1"), typedType(3) },
            "0", "0", "0", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own copy of start, so no state carries over from one case to
        // the next.
        OperationEntry e = c.start;
        for (const Step &s : c.steps)
            s(e);
        EXPECT_EQ(e.PDetBImp, C(c.base));
        EXPECT_EQ(e.PDetImpCalc, C(c.calculated));
        EXPECT_EQ(e.PDetImpSel, C(c.stamped));
        if (c.caption) {
            EXPECT_EQ(e.layout.caption(ctl::Tit_impcalculado), QString::fromUtf8(c.caption));
        }
    }
}

TEST(StampTax, RoundingOfSharesAndPercentagesIsHalfToEven)
{
    // The tax is held with four decimals and shown with two.
    OperationEntry t = entry(9999);
    typeBaseAndRate(t, "12345.67", "2.000");
    EXPECT_EQ(t.PDetImpSel, C("246.9134"));
    // Only the display rounds to two decimals; the held value keeps 246.9134.
    EXPECT_EQ(qv_stdfu_mod::FormatPicture(t.PDetImpSel, QStringLiteral("######0.00;-#####0.00")),
        QStringLiteral("246.91"));

    // 0.00005 lies exactly between two ten-thousandths only in decimal; these are exact in
    // binary as well, so the tie goes to the even digit.
    EXPECT_EQ(stamp_tax::scaled(C("0.0125"), 0.5), C("0.0062"));
    EXPECT_EQ(stamp_tax::scaled(C("0.0375"), 0.5), C("0.0188"));
    EXPECT_EQ(stamp_tax::scaled(C("-0.0125"), 0.5), C("-0.0062"));
    // 10 less 33.33 % is 10 − 3.333 = 6.667, and an exemption of 150 % floors at 0 instead of
    // going negative.
    EXPECT_EQ(stamp_tax::lessExemption(C("10"), C("33.33")), C("6.667"));
    EXPECT_EQ(stamp_tax::lessExemption(C("10"), C("150")), C("0"));
    // A reduction of exactly half the last unit: 5.00005 goes to 5.0000, 5.00015 to 5.0002.
    const struct
    {
        const char *fixed, *left;
    } halves[] = { { "10.0001", "5.0001" }, { "10.0003", "5.0001" } };
    for (const auto &h : halves) {
        SCOPED_TRACE(h.fixed);
        // The reduction is rounded before it is taken off: 10.0001 − 5.0000 and 10.0003 − 5.0002
        // both leave 5.0001.
        EXPECT_EQ(stamp_tax::lessExemption(C(h.fixed), C("50")), C(h.left));
        // The same figures must come out of the exit path (apply, subject, exemption) as out of
        // lessExemption directly.
        OperationEntry e = entry(23, "0", "0", h.fixed);
        stamp_tax::apply(e);
        subject(2)(e);
        exemption("50")(e);
        EXPECT_EQ(e.PDetImpCalc, C(h.left));
        EXPECT_EQ(e.PDetImpSel, C(h.left));
    }
}

TEST(StampTax, BlocksOfYearsAndQuantityFactors)
{
    const struct
    {
        int years;
        int blocks;
    } blocks[] = { { -3, 1 }, { 0, 1 }, { 10, 1 }, { 11, 2 }, { 20, 2 }, { 21, 3 }, { 91, 10 },
        { 100, 10 }, { 101, 0 } };
    // Years at or below 10 (including negative) give 1 block. Each started ten years up to 100
    // adds one, so 11 gives 2 and 91 gives 10. Over 100 gives 0.
    for (const auto &b : blocks)
        EXPECT_EQ(stamp_tax::yearBlocks(b.years), b.blocks) << b.years;

    const struct
    {
        int quantity;
        Date deed;
        int factor;
    } factors[] = { { 1, D(2015, 6, 1), 1 }, { 3, D(2015, 6, 1), 1 }, { 4, D(2015, 6, 1), 2 },
        { 57, D(2015, 6, 1), 19 }, { 60, D(2015, 6, 1), 20 }, { 61, D(2015, 6, 1), 61 },
        { 7, D(2015, 12, 31), 3 }, { 7, D(2016, 1, 1), 7 } };
    // On a 2015 deed the listed quantities up to 60 match one per started group of three (7 → 3,
    // 57 → 19), and 61 counts fully. From 2016 the quantity counts fully.
    for (const auto &f : factors)
        EXPECT_EQ(stamp_tax::quantityFactor(f.quantity, f.deed), f.factor) << f.quantity;
}

TEST(StampTax, ExitsMoveTheFocusAndLockTheTypedFields)
{
    OperationEntry e7 = entry(7, "0.01");
    e7.PDetValFis = C("100");
    // For code 7 a valuation exit sends the focus to the years field and locks the base, since the
    // base now comes from years.
    EXPECT_EQ(stamp_tax::valuationExit(e7).focus, ctl::edtQVVPdetcantano);
    EXPECT_TRUE(e7.layout.isLocked(ctl::edtQVVPdetbimp));

    OperationEntry e1 = entry(1, "0.01");
    e1.PDetValFis = C("100");
    EXPECT_EQ(stamp_tax::valuationExit(e1).focus, ctl::edtQVVPdetimpsel);
    e1.PDetValFis = C("0");
    // A zero valuation gives no focus target.
    EXPECT_TRUE(stamp_tax::valuationExit(e1).focus.isEmpty());

    OperationEntry t = entry(9999);
    t.PDetBImp = C("100");
    t.Pdetalic2 = C("1");
    EXPECT_TRUE(stamp_tax::rate9999Exit(t).refresh);
    t.Operaimpfijo2 = C("5");
    // A non-zero typed fixed amount locks the base and rate fields; setting it back to 0 unlocks
    // them.
    stamp_tax::fixed9999Exit(t);
    EXPECT_TRUE(t.layout.isLocked(ctl::edtQVVPdetbimp));
    EXPECT_TRUE(t.layout.isLocked(ctl::edtQVVPdetalic2));
    t.Operaimpfijo2 = C("0");
    stamp_tax::fixed9999Exit(t);
    EXPECT_FALSE(t.layout.isLocked(ctl::edtQVVPdetbimp));
    EXPECT_FALSE(t.layout.isLocked(ctl::edtQVVPdetalic2));
    EXPECT_EQ(t.PDetImpSel, C("0")); // the fixed amount had cleared base and rate

    typedType(2)(t);
    // Type 2 labels the calculation "NO GRAVADO" and hides the base field; type 1 shows the
    // fixed-amount field again and leaves it editable.
    EXPECT_EQ(t.OperaCalculo, QStringLiteral("NO GRAVADO"));
    EXPECT_FALSE(t.layout.isVisible(ctl::edtQVVPdetbimp));
    typedType(3)(t);
    EXPECT_EQ(t.OperaCalculo, QStringLiteral("EXENTA"));
    typedType(1)(t);
    EXPECT_TRUE(t.layout.isVisible(ctl::edtQVVOperaimpfijo2));
    EXPECT_FALSE(t.layout.isLocked(ctl::edtQVVOperaimpfijo2));
}

TEST(StampTax, AnExemptionAbove100IsRefusedAndNeverGivesANegativeTax)
{
    ScriptedMessages msgs;
    OperationEntry e = entry(1, "0.01");
    valuation("500")(e);
    subject(2)(e);
    // 4.5 less 40 % on the exempt subject 2 is 2.7.
    exemption("40")(e);
    ASSERT_EQ(e.PDetImpSel, C("2.7"));
    e.PDetPorExe = C("150");
    // 150 is refused: a message is shown, the focus returns to the exemption, the percentage is
    // cleared and the stamped tax is not negative.
    const auto out = stamp_tax::exemptionExit(e);
    EXPECT_EQ(msgs.texts(), QStringList { stamp_tax::ExemptionTooHigh });
    EXPECT_EQ(out.focus, ctl::edtQVVPdetporexe);
    EXPECT_EQ(e.PDetPorExe, Currency());
    EXPECT_GE(e.PDetImpSel, Currency());
}

TEST(StampTax, TheTaxFollowsValuesChangedWithoutLeavingTheirField)
{
    struct Change
    {
        const char *name;
        OperationEntry start;
        std::vector<Step> steps;
        Step changeWithoutExit;
        const char *stamped;
    };
    // Worked results from apply alone: a valuation of 1000 on code 1 gives 900 × 1 % = 9. Five
    // grantors give 5 × 100 = 500, a typed rate of 3 % on 1000 gives 30, and 50 % on the Exento
    // Ambos subject halves 4.5 to 2.25.
    const Change changes[] = {
        { "valuation", entry(1, "0.01"), { valuation("500") },
            [](OperationEntry &e) { e.PDetValFis = C("1000"); }, "9" },
        { "exemption cleared", entry(1, "0.01"), { valuation("500"), subject(2), exemption("30") },
            [](OperationEntry &e) { e.PDetPorExe = C("0"); }, "4.5" },
        { "years", entry(9, "0.01"), { valuation("50000"), years(4) },
            [](OperationEntry &e) { e.PDetCantAno = 2; }, "50" },
        { "grantors", entry(22, "0", "0", "100"), { grantors(2) },
            [](OperationEntry &e) { e.Xotorga = 5; }, "500" },
        { "typed rate", entry(9999), { typedType(1), base("1000"), typedRate("1") },
            [](OperationEntry &e) { e.Pdetalic2 = C("3"); }, "30" },
        { "typed fixed amount", entry(9999), { typedType(1), typedFixed("50") },
            [](OperationEntry &e) { e.Operaimpfijo2 = C("70"); }, "70" },
        { "exemption typed on the Exento Ambos subject", entry(1, "0.01"),
            { valuation("500"), subject(4) }, [](OperationEntry &e) { e.PDetPorExe = C("50"); },
            "2.25" },
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        OperationEntry e = c.start;
        for (const Step &s : c.steps)
            s(e);
        c.changeWithoutExit(e);
        // apply alone, with no field exit, must produce the same calculated and stamped amounts.
        stamp_tax::apply(e);
        EXPECT_EQ(e.PDetImpSel, C(c.stamped));
        EXPECT_EQ(e.PDetImpCalc, C(c.stamped));
    }
}
