/*
 * Tests PGRABADETALLE_MOD::Execute, which stores one line of a deed in PERDETA and hands back the
 * number it gave that line. line() builds a fully filled line for a deed key, and store() runs
 * Execute and returns the number. lineNumbers() and removeLine() read and delete PERDETA rows
 * through two of its indexes, so the numbering can be checked after gaps are made. Each test opens
 * its own TestDatabase and a ScriptedMessages that collects what Execute shows, and the tests
 * check those texts.
 */
#include "operations/pgrabadetalle_mod.h"
#include "operations_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

using namespace operations_test;
using PGRABADETALLE_MOD::Line;

namespace {

// Year 2016, protocol A and the other key parts are fixed; only the agent and the deed number
// vary, which is all the numbering test needs to tell deeds apart.
operations::DeedKey deed(const QString &agent = QStringLiteral("AG01"), qint32 number = 120)
{
    return { agent, 2016, 0, number, QStringLiteral("A"), 1 };
}

// The figures agree with each other: a base of 450 is 0.9 of the 500 valuation, as OperaCalculo
// says, and 450 at 1.5 % gives 6.75, stored as both calculated and stamped tax. The deadline falls
// 21 days after the instrument date.
Line line(const operations::DeedKey &d, qint16 code = 1)
{
    Line l;
    l.deed = d;
    l.OperaNro = code;
    l.OperaDescrip = QStringLiteral("COMPRAVENTA");
    l.PDetAlic = C("1.5");
    l.PDetBImp = C("450");
    l.PDetValFis = C("500");
    l.PDetImpCalc = C("6.75");
    l.PDetImpSel = C("6.75");
    l.PDetPercibe = QStringLiteral("S");
    l.PDetProvin = QStringLiteral("S");
    l.PDetFecInst = D(2016, 3, 1);
    l.PDetFecVen = D(2016, 3, 22);
    l.OperaTipo = 1;
    l.PDetSujeto = 1;
    l.OperaCalculo = QStringLiteral("VALUACION POR 0.9");
    return l;
}

// Starts at -1, so a call that never writes the number fails the caller's check on it.
qint32 store(Line l)
{
    qint32 number = -1;
    EXPECT_TRUE(PGRABADETALLE_MOD::Execute(l, &number));
    return number;
}

// The deed's line numbers in index order.
QList<qint64> lineNumbers(db::Database &d, const operations::DeedKey &k)
{
    // Matching on the deed's key values alone visits every line of this deed and of no other; the
    // sort makes the list independent of the order the index yields them in.
    db::TableCursor c(d, "PERDETA", "IPERDETA1", true);
    EXPECT_TRUE(c.open());
    QList<qint64> numbers;
    record_access::forEachMatching(c, k.indexValues(), [&](db::TableCursor &r) {
        numbers << r.number("PDetNro");
        return true;
    });
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void removeLine(db::Database &d, const operations::DeedKey &k, qint32 number)
{
    // The IPERDETA key is the line number followed by the deed's key values, the order the delete
    // key is built in below.
    db::TableCursor c(d, "PERDETA", "IPERDETA");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(
        record_access::deleteRow(c, QList<Variant> { Variant::longValue(number) } + k.indexValues())
            .ok());
}

} // namespace

// A new number is one past the deed's highest stored line, not a count of its lines. Removing 4,
// the highest, gives 4 again; removing 2 leaves 1, 3, 4, so the next line is 5 and the gap stays.
TEST(LineStore, NumbersFollowTheDeedsHighestLine)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    const auto mine = deed();
    EXPECT_EQ(store(line(mine)), 1);
    EXPECT_EQ(store(line(mine)), 2);
    EXPECT_EQ(store(line(mine)), 3);
    // Another agent's deed with the same number, protocol and year has its own numbering.
    EXPECT_EQ(store(line(deed(QStringLiteral("AG02")))), 1);
    // Another deed number of the same agent also starts again at 1.
    EXPECT_EQ(store(line(deed(QStringLiteral("AG01"), 121))), 1);
    EXPECT_EQ(store(line(mine)), 4);

    ASSERT_NO_FATAL_FAILURE(removeLine(tdb.db(), mine, 4));
    EXPECT_EQ(store(line(mine)), 4);
    ASSERT_NO_FATAL_FAILURE(removeLine(tdb.db(), mine, 2));
    EXPECT_EQ(store(line(mine)), 5);
    EXPECT_EQ(lineNumbers(tdb.db(), mine), (QList<qint64> { 1, 3, 4, 5 }));

    // Trailing blanks in the agent code or the protocol do not change the deed.
    auto padded = mine;
    // Padded copies of AG01 and A must land on the same deed, so this line follows 5 as 6.
    padded.MaeAgente = QStringLiteral("AG01   ");
    padded.PCabEsPro = QStringLiteral("A ");
    EXPECT_EQ(store(line(padded)), 6);
    // None of these stores may show a message; any texts shown are printed with the failure.
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

// Each case stores a line, then reads its row back by line number plus deed key and compares every
// column with what was handed over.
TEST(LineStore, EveryFieldIsStoredAsHandedOver)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Every case hands over settlement 123/2016. liqNro to planAno are where each reason is
    // expected to leave those figures, and calculation is the expected PDetOperaCalc text.
    const struct
    {
        const char *name;
        qint16 code;
        qint16 reason;
        const char *calculation;
        qint64 liqNro, liqAno, planNro, planAno;
    } cases[] = {
        { "payment plan", 5, 2, " ", 0, 0, 123, 2016 },
        { "settlement", 5, 1, " ", 123, 2016, 0, 0 },
        { "typed operation keeps its text", 9999, 4, "SOBRE EL PRECIO", 123, 2016, 0, 0 },
    };
    qint32 n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Line l = line(deed(), c.code);
        // The same settlement and resolution figures go in for every reason; only the stored
        // columns differ.
        l.PDetNoPerc = c.reason;
        l.PDetLiqNro = 123;
        l.PDetLiqAno = 2016;
        l.PDetResNro = 4567;
        l.PDetResAno = 2015;
        l.PDetImpDeu = C("12.34");
        l.PDetMasDe = 1;
        l.PDetCantAno = 25;
        l.PDetTipExe = 2;
        l.PDetPorExe = C("12.5");
        l.PDetOtorga = 3;
        if (c.code == 9999)
            l.OperaCalculo = QStringLiteral("SOBRE EL PRECIO");
        // Execute rewrites OperaCalculo in the Line it is given: outside code 9999, the text from
        // line() becomes a single blank, in the row and in l alike.
        ASSERT_TRUE(PGRABADETALLE_MOD::Execute(l, &n));
        EXPECT_EQ(l.OperaCalculo, QString::fromLatin1(c.calculation)); // the caller's too

        db::TableCursor r(tdb.db(), "PERDETA", "IPERDETA", true);
        ASSERT_TRUE(r.open());
        ASSERT_TRUE(record_access::find(
            r, QList<Variant> { Variant::longValue(n) } + deed().indexValues()));
        EXPECT_EQ(r.text("PDetOperaCalc"), QString::fromLatin1(c.calculation));
        // With reason 2, the settlement number and year handed over come back as the plan's, and
        // the settlement columns read 0; reasons 1 and 4 keep them as settlement.
        EXPECT_EQ(r.number("PDetLiqNro"), c.liqNro);
        EXPECT_EQ(r.number("PDetLiqAno"), c.liqAno);
        EXPECT_EQ(r.number("PDetPlanNro"), c.planNro);
        EXPECT_EQ(r.number("PDetPlanAno"), c.planAno);
        EXPECT_EQ(r.number("PDetResNro"), 4567);
        EXPECT_EQ(r.number("PDetResAno"), 2015);
        EXPECT_EQ(r.number("PDetOtorga"), 3);
        EXPECT_EQ(r.number("PDetOperaNro"), c.code);
        EXPECT_EQ(r.text("PDetOperaDesc"), QStringLiteral("COMPRAVENTA"));
        EXPECT_EQ(r.currency("PDetAlic"), C("1.5"));
        EXPECT_EQ(r.currency("PDetBImp"), C("450"));
        EXPECT_EQ(r.currency("PDetValFis"), C("500"));
        EXPECT_EQ(r.currency("PDetImpCalc"), C("6.75"));
        EXPECT_EQ(r.currency("PDetImpSel"), C("6.75"));
        EXPECT_EQ(r.currency("PDetImpDeu"), C("12.34"));
        EXPECT_EQ(r.currency("PDetPorExe"), C("12.5"));
        EXPECT_EQ(r.date("PDetFecInst"), D(2016, 3, 1));
        EXPECT_EQ(r.date("PDetFecVen"), D(2016, 3, 22));
        EXPECT_EQ(r.text("PDetPercibe"), QStringLiteral("S"));
        EXPECT_EQ(r.text("PDetProvin"), QStringLiteral("S"));
        EXPECT_EQ(r.number("PDetNoPerc"), c.reason);
        EXPECT_EQ(r.number("PDetTipo"), 1);
        EXPECT_EQ(r.number("PDetSujeto"), 1);
        EXPECT_EQ(r.number("PDetTipExe"), 2);
        EXPECT_EQ(r.number("PDetMasDe"), 1);
        EXPECT_EQ(r.number("PDetCantAno"), 25);
    }
}

// A refused write returns false, sets the error in the status and the number to 0, and shows
// exactly one message.
TEST(LineStore, ARefusedValueIsShownAndNothingIsStored)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Line l = line(deed());
    // The refusal comes from this 101-character description; every other field is the same as in
    // the lines that store.
    l.OperaDescrip = QString(101, QLatin1Char('X'));
    qint32 n = -1;
    record_access::WriteStatus st;
    EXPECT_FALSE(PGRABADETALLE_MOD::Execute(l, &n, &st));
    EXPECT_TRUE(st.error);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(msgs.texts().size(), 1);
    // Nothing of the refused line remains, so numbering for the deed still starts at 1.
    EXPECT_TRUE(lineNumbers(tdb.db(), deed()).isEmpty());
    // The next line still gets number 1.
    EXPECT_EQ(store(line(deed())), 1);
}
