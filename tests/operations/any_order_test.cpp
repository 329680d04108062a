// Each set of values entered in many orders, with a correction and a pass back through the code
// field: the tax shown, the amount asked about and the line stored are the same for every order
// and are the tax the one computation gives for those values.
#include "operations/code_gate.h"
#include "operations/operation_controls.h"
#include "operations/operation_save.h"
#include "operations/stamp_tax.h"
#include "operations_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

using namespace operations_test;
using operations::OperationEntry;
namespace ctl = operations::ctl;

namespace {

using Apply = std::function<void(OperationEntry &)>;

// One edit as the clerk makes it: a value typed or chosen, then its field left.
struct Edit
{
    const char *name;
    Apply apply;
    int after = -1; // the edit that must come first (the field it needs shown), or -1
};

// Each builder below sets one entry field from its argument and then calls that field's exit
// handler, as tabbing out of the field does. The lambda copies the argument, and `after` is an
// index into the value set's own edit list.
Edit valuation(const char *v, int after = -1)
{
    return { "valuation",
        [=](OperationEntry &e) {
            e.PDetValFis = C(v);
            stamp_tax::valuationExit(e);
        },
        after };
}
Edit base(const char *v, int after = -1)
{
    return { "base",
        [=](OperationEntry &e) {
            e.PDetBImp = C(v);
            stamp_tax::baseExit(e);
        },
        after };
}
// The code 140 sets enter their quantity through this same edit.
Edit years(int n, int after = -1)
{
    return { "years",
        [=](OperationEntry &e) {
            e.PDetCantAno = qint16(n);
            stamp_tax::yearsExit(e);
        },
        after };
}
// It has no `after`, so any order may place it first.
Edit grantors(int n)
{
    return { "grantors", [=](OperationEntry &e) {
                e.Xotorga = qint16(n);
                stamp_tax::grantorsExit(e);
            } };
}
// The list chosen (its click shows or hides the exemption group), then left.
Edit subject(int s)
{
    // subjectClick runs before subjectExit, so the exemption group is already shown or hidden for
    // the chosen list when the field is left.
    return { "subject", [=](OperationEntry &e) {
                e.PDetSujeto = qint16(s);
                code_gate::subjectClick(e);
                stamp_tax::subjectExit(e);
            } };
}
// Typed once the subject has shown the exemption group.
Edit exemption(const char *pct, int subjectEdit)
{
    // The index must point at a subject edit in the same list. ordersOf then keeps only the orders
    // in which that subject comes first.
    return { "exemption",
        [=](OperationEntry &e) {
            e.PDetPorExe = C(pct);
            stamp_tax::exemptionExit(e);
        },
        subjectEdit };
}
// Provincial answered, then the instrument date typed and left.
Edit instrument(const char *date, int after = -1)
{
    return { "instrument",
        [=](OperationEntry &e) {
            // The provincial answer is given only while provincialChecked is not 1. So a second
            // instrument edit in one order skips it whenever the first left the flag at 1.
            if (e.provincialChecked != 1) {
                e.PDetProvin = QStringLiteral("S");
                operation_save::provincialExit(e);
            }
            // The date goes in as day/month/year text, the form every set passes.
            operation_save::instrumentDateLeft(e, QString::fromLatin1(date));
        },
        after };
}
Edit typedType(int t, int after = -1)
{
    return { "type",
        [=](OperationEntry &e) {
            e.Operatipo2 = qint16(t);
            // The 9999 sets make base and rate wait for this edit at index 0. The later
            // typedType(3, 2) changes the type only after the rate.
            stamp_tax::calculationType9999(e);
        },
        after };
}
// Unlike the other builders, rate and fixed amount take no default, so the caller must name the
// edit they wait for.
Edit typedRate(const char *r, int after)
{
    return { "rate",
        [=](OperationEntry &e) {
            e.Pdetalic2 = C(r);
            stamp_tax::rate9999Exit(e);
        },
        after };
}
Edit typedFixed(const char *f, int after)
{
    return { "fixed amount",
        [=](OperationEntry &e) {
            e.Operaimpfijo2 = C(f);
            stamp_tax::fixed9999Exit(e);
        },
        after };
}

// The expected results are given as text and turned into Currency by C before they are compared.
struct ValueSet
{
    const char *name;
    Opera row;
    Date deed;
    std::vector<Edit> edits; // each edit's `after` counts in this list
    // All three are checked on the entry after the edits and again on the stored line. A stamped
    // value above zero also means one perceive question is expected.
    const char *base, *calculated, *stamped;
    const char *caption = nullptr; // of the computed tax; nullptr: not checked
    const char *parcels = nullptr; // the deed's parcels total, for a real-estate code
};

// The plain column and each year column of rate, minimum and fixed amount get the same value, so a
// set's expectation does not hinge on which column is read.
Opera row(
    qint16 code, const char *alic, const char *minimo = "0", const char *fijo = "0", int inmue = 0)
{
    Opera o { code };
    o.alic = o.alic2015 = o.alic2016 = o.alic2017 = alic;
    o.minimo = o.min2015 = o.min2016 = o.min2017 = minimo;
    o.fijo = o.fijo2015 = o.fijo2016 = o.fijo2017 = fijo;
    o.inmue = inmue;
    return o;
}

// Orders of the edits that keep each one after the edit it needs: all of them when they are
// few, a seeded sample when many.
std::vector<std::vector<int>> ordersOf(const std::vector<Edit> &edits)
{
    // Starting from the sorted order 0..n-1 is what std::next_permutation needs to visit all n!
    // orders before it returns false.
    std::vector<int> order(edits.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::vector<int>> all;
    do {
        // at is the inverse of order: at[k] is the position of edit k, so each `after` check is a
        // single lookup.
        std::vector<int> at(edits.size());
        for (size_t i = 0; i < order.size(); ++i)
            at[size_t(order[i])] = int(i);
        bool keeps = true;
        for (size_t i = 0; i < edits.size(); ++i)
            keeps = keeps && (edits[i].after < 0 || at[size_t(edits[i].after)] < at[i]);
        if (keeps)
            all.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    // The first set has five edits with two waits, giving 120 / 4 = 30 orders, all of them kept.
    // Five free edits would give 120 orders, cut to 48.
    constexpr size_t Sample = 48;
    if (all.size() > Sample) {
        // The fixed seed brings back the same sample on every run, so a failing order can be run
        // again.
        std::mt19937 rng(20170102);
        std::shuffle(all.begin(), all.end(), rng);
        all.resize(Sample);
    }
    return all;
}

// Joins the edit names in the order they are applied, e.g. "valuation, subject, instrument", so a
// failure's trace shows which order broke.
QString orderText(const ValueSet &v, const std::vector<int> &order)
{
    QStringList names;
    for (int i : order)
        names << QString::fromLatin1(v.edits[size_t(i)].name);
    return names.join(QStringLiteral(", "));
}

} // namespace

TEST(AnyOrder, ShownAskedAndStoredTaxesAreTheComputationsWhateverTheOrder)
{
    // Each expected triple is base, calculated and stamped. For code 6, a valuation of 10000 gives
    // a base of 2000 and a tax of 2000 × 0.01 = 20.
    const ValueSet sets[] = {
        { "code 1: minimum, then half of it exempt", row(1, "0.01", "10"), D(2014, 6, 2),
            { instrument("02/06/2014"), valuation("999"), valuation("500", 1), subject(2),
                exemption("50", 3) },
            "450", "5", "5", "Importe Mínimo" },
        { "code 1 without minimum", row(1, "0.01"), D(2014, 6, 2),
            { valuation("500"), subject(1), instrument("02/06/2014") }, "450", "4.5", "4.5",
            "Imp. Calculado" },
        { "code 6: a fifth", row(6, "0.01"), D(2014, 6, 2),
            { valuation("10000"), subject(1), instrument("02/06/2014") }, "2000", "20", "20" },
        { "code 7, 25 years after a wrong count", row(7, "0.01"), D(2014, 6, 2),
            { valuation("50000"), years(3), years(25, 1), subject(1), instrument("02/06/2014") },
            "30000", "300", "300" },
        { "code 7, 101 years: the minimum", row(7, "0.01", "15"), D(2014, 6, 2),
            { valuation("50000"), years(101), subject(1), instrument("02/06/2014") }, "0", "15",
            "15", "Importe Mínimo" },
        { "code 7 without years: one block", row(7, "0.01"), D(2014, 6, 2),
            { valuation("50000"), subject(1), instrument("02/06/2014") }, "10000", "100", "100" },
        { "code 9, 4 years, exempt seller", row(9, "0.01"), D(2014, 6, 2),
            { valuation("50000"), years(4), subject(3), exemption("10", 2),
                instrument("02/06/2014") },
            "10000", "90", "90" },
        { "code 140, quantity 7 on a 2015 deed", row(140, "0", "0", "150"), D(2015, 3, 2),
            { years(7), subject(1), instrument("02/03/2015") }, "0", "150", "450", "Importe Fijo" },
        { "code 140, quantity 61 on a 2015 deed", row(140, "0", "0", "150"), D(2015, 3, 2),
            { years(60), years(61, 0), subject(1), instrument("02/03/2015") }, "0", "150", "9150" },
        { "code 140, quantity 7 on a 2016 deed", row(140, "0", "0", "150"), D(2016, 1, 4),
            { years(7), subject(1), instrument("04/01/2016") }, "0", "150", "1050" },
        { "code 20, 3 grantors, 10 % exempt", row(20, "0", "0", "100"), D(2016, 1, 4),
            { grantors(3), subject(2), exemption("10", 1), instrument("04/01/2016") }, "0", "270",
            "270", "Importe Fijo" },
        { "code 20 with the instrument corrected", row(20, "0", "0", "50"), D(2017, 3, 1),
            { grantors(3), subject(1), instrument("02/01/2017"), instrument("28/02/2017", 2) }, "0",
            "150", "150" },
        { "code 24, a quarter exempt", row(24, "0", "0", "440.9998"), D(2014, 6, 2),
            { subject(2), exemption("25", 0), instrument("02/06/2014") }, "0", "330.7499",
            "330.7499" },
        { "code 8, typed base", row(8, "0.02"), D(2014, 6, 2),
            { base("1"), base("1234.56", 0), subject(1), instrument("02/06/2014") }, "1234.56",
            "24.6912", "24.6912" },
        { "code 5, the parcels' valuation", row(5, "0.02", "0", "0", 1), D(2017, 3, 1),
            { subject(1), instrument("01/03/2017") }, "400", "8", "8", nullptr, "1000" },
        { "9999 Gravada", row(9999, "0"), D(2016, 1, 4),
            { typedType(1), base("12345.67", 0), typedRate("2", 0), instrument("04/01/2016") },
            "12345.67", "246.9134", "246.9134" },
        { "9999 with a fixed amount", row(9999, "0"), D(2016, 1, 4),
            { typedType(1), base("12345.67", 0), typedRate("2", 0), typedFixed("200", 2),
                instrument("04/01/2016") },
            "0", "200", "200" },
        { "9999 Exenta", row(9999, "0"), D(2016, 1, 4),
            { typedType(1), base("500", 0), typedRate("1", 0), typedType(3, 2),
                instrument("04/01/2016") },
            "0", "0", "0" },
    };
    for (const ValueSet &v : sets) {
        SCOPED_TRACE(v.name);
        // The database lives for the whole set, so the lines stored by earlier orders stay in it.
        // That is why the stored count is taken before each save.
        TestDatabase tdb;
        ScriptedMessages msgs;
        addOpera(tdb.db(), v.row);
        // Another accepted code first: nothing of it may count.
        addOpera(tdb.db(), row(12, "0.05", "7"));
        const int code = v.row.code;
        for (const auto &order : ordersOf(v.edits)) {
            SCOPED_TRACE(orderText(v, order).toStdString());
            Host host;
            // Without parcels, the host offers a zero Currency as the total.
            host.parcelsTotal = v.parcels ? C(v.parcels) : Currency();
            // The parcels went with the first line stored: every later one takes them too.
            if (v.parcels && storedLines(tdb.db()) > 0)
                msgs.answer(messages::Answer::Yes);
            // A fresh entry is opened for each order, so only the database carries over from one
            // order to the next.
            OperationEntry e = opened(v.deed);
            e.Operadescrip2 = QStringLiteral("CESION");
            enterCode(e, host, 12);
            e.PDetValFis = C("777");
            stamp_tax::valuationExit(e);
            enterCode(e, host, code);
            e.OperaCalculo = QStringLiteral("SOBRE EL PRECIO");
            for (int i : order)
                v.edits[size_t(i)].apply(e);
            // The clerk clicks into the code and tabs out again.
            enterCode(e, host, code);

            // compute runs the one computation over the entry as it was left. Its result must
            // match, field by field, what the entry shows, and both must match the set's expected
            // values.
            const stamp_tax::TaxResult r = stamp_tax::compute(e);
            ASSERT_TRUE(r.computed);
            EXPECT_EQ(r.PDetBImp, e.PDetBImp);
            EXPECT_EQ(r.PDetImpCalc, e.PDetImpCalc);
            EXPECT_EQ(r.PDetImpSel, e.PDetImpSel);
            EXPECT_EQ(e.PDetBImp, C(v.base));
            EXPECT_EQ(e.PDetImpCalc, C(v.calculated));
            EXPECT_EQ(e.PDetImpSel, C(v.stamped));
            if (v.caption) {
                EXPECT_EQ(e.layout.caption(ctl::Tit_impcalculado), QString::fromUtf8(v.caption));
            }

            // Cleared so that the failure text streamed below lists only what save said.
            msgs.clear();
            const int before = storedLines(tdb.db());
            ASSERT_TRUE(operation_save::save(e, host).close)
                << msgs.texts().join('|').toStdString();
            // Only the 9999 Exenta set expects zero, so it expects no question and percibe stored
            // as N.
            const bool taxed = C(v.stamped) > Currency();
            EXPECT_EQ(host.questions, taxed ? 1 : 0);
            if (taxed) {
                // The host records the amount it asked about and the line it asked for. Both must
                // carry the set's expected values.
                EXPECT_EQ(host.asked, C(v.stamped));
                EXPECT_EQ(host.askedLine.PDetBImp, C(v.base));
                EXPECT_EQ(host.askedLine.PDetImpCalc, C(v.calculated));
            }
            const auto lines = storedLinesOf(tdb.db());
            // Each save adds exactly one line to those stored by earlier orders.
            ASSERT_EQ(lines.size(), before + 1);
            const StoredLine &stored = lines.last();
            EXPECT_EQ(stored.base, C(v.base));
            EXPECT_EQ(stored.calculated, C(v.calculated));
            EXPECT_EQ(stored.stamped, C(v.stamped));
            EXPECT_EQ(stored.percibe, taxed ? "S" : "N");
            // The stored valuation must equal what the entry holds after the final code entry.
            EXPECT_EQ(stored.valuation, e.PDetValFis);
        }
    }
}

TEST(AnyOrder, EveryValuationShareAndAnInstrumentOnTheDeedsOwnDate)
{
    const struct
    {
        // This is the base each code takes from a valuation of 1000. For example, code 5 takes
        // 400, code 6 takes 200, and codes 12 and 93 take half.
        int code;
        const char *base;
    } shares[] = { { 1, "900" }, { 2, "800" }, { 3, "700" }, { 4, "600" }, { 5, "400" },
        { 6, "200" }, { 12, "500" }, { 93, "500" }, { 13, "1000" }, { 111, "1000" } };
    for (const auto &s : shares) {
        SCOPED_TRACE(s.code);
        TestDatabase tdb;
        ScriptedMessages msgs;
        addOpera(tdb.db(), row(qint16(s.code), "0.01"));
        Host host;
        // The deed date and the date taken as today are the same day, so the instrument typed
        // below falls on both.
        OperationEntry e = opened(D(2016, 8, 31), D(2016, 8, 31));
        enterCode(e, host, s.code);
        e.PDetValFis = C("1000");
        stamp_tax::valuationExit(e);
        EXPECT_EQ(e.PDetBImp, C(s.base));
        // The tax is the base at the 0.01 rate, e.g. 900 × 0.01 = 9 for code 1. The row's minimum
        // is left at zero, so nothing raises it.
        EXPECT_EQ(e.PDetImpSel, C(s.base) * C("0.01"));
        // Dated the deed's own date, which is also today: no message, no late days.
        e.PDetProvin = QStringLiteral("S");
        operation_save::provincialExit(e);
        operation_save::instrumentDateLeft(e, QStringLiteral("31/08/2016"));
        EXPECT_TRUE(msgs.texts().isEmpty());
        EXPECT_EQ(e.errorState, 0);
        EXPECT_EQ(e.daysLate, 0);
        // Each code gets its own database, so the single stored line must come from this save.
        EXPECT_TRUE(operation_save::save(e, host).close);
        const auto lines = storedLinesOf(tdb.db());
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].base, C(s.base));
    }
}
