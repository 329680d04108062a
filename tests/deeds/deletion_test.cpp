#include "deeds/peliminadetalle_mod.h"
#include "deeds/peliminaescritura_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

// The six placeholders are bound positionally from Deed::keyValues(), so that list must follow the
// column order written here.
const QString DeedWhere = "MaeAgente = ? AND PCabEsPro = ? AND PCabEsNro = ? AND PCabEsAno = ? "
                          "AND PCabEsBis = ? AND PCabEsSec = ?";

class Deletion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The deed: a real-estate line (code 7) whose base came from its parcels, two others.
        addHeader(
            tdb.db(), deed, { { "PCabCantOper", I(3) }, { "PCabTotalSel", money("130.00") } });
        addLine(tdb.db(), deed, 1, "100.00", "S", 7);
        standOnParcels(tdb.db(), deed, 1);
        addLine(tdb.db(), deed, 2, "25.50", "S", 3);
        addLine(tdb.db(), deed, 3, "4.50", "S", 3);
        addLine(tdb.db(), deed, 0, "1.00");
        addParcels(tdb.db(), deed, 1, 7, 2);
        // Certificate 13 belongs to this deed, and the loop below gives the others different
        // numbers.
        addCertificate(tdb.db(), deed, 2024, 13);
        // Its bis deed and its copy in a rectification, with rows of their own.
        for (const Deed &d : { deed.withBis(1), deed.withSec(1) }) {
            addHeader(tdb.db(), d);
            addLine(tdb.db(), d, 1, "100.00", "S", 7);
            standOnParcels(tdb.db(), d, 1);
            addParcels(tdb.db(), d, 1, 7, 1);
            // This gives certificate 21 to the bis deed and 22 to the rectification, so no two
            // deeds share a certificate number.
            addCertificate(tdb.db(), d, 2024, 20 + d.bis + 2 * d.sec);
        }
    }

    // Dereferences the parsed value without checking it, so callers pass literals such as
    // "130.00".
    static Currency money(const char *text) { return *Currency::fromText(text); }
    QStringList rowsOfDeed(const char *table, const Deed &d)
    {
        return rowsOf(tdb.db(), table, DeedWhere, d.keyValues());
    }
    // Each table name is placed before its rows, so a row that moves between tables still changes
    // the list. Tests use this to prove the bis and rectification deeds are unchanged.
    QStringList deedRows(const Deed &d)
    {
        QStringList all;
        for (const char *t : { "PERCABE", "PERDETA", "CONSTANCIA", "PERPADRON", "PERPADRON1" })
            all << t << rowsOfDeed(t, d);
        return all;
    }
    // Ordering by PDetNro lets results be compared with literal lists such as { 0, 1, 3 }.
    QList<int> lineNumbers(const Deed &d)
    {
        QList<int> out;
        db::Dynaset rows(tdb.db(),
            "SELECT PDetNro FROM PERDETA WHERE " + DeedWhere + " ORDER BY PDetNro", d.keyValues());
        EXPECT_TRUE(rows.open());
        for (; !rows.eof(); rows.moveNext())
            out << int(rows.value(0).toInt64());
        return out;
    }
    QList<int> parcelLines(const Deed &d)
    {
        QList<int> out;
        db::Dynaset rows(tdb.db(),
            "SELECT PPadLin FROM PERPADRON1 WHERE " + DeedWhere + " ORDER BY PPadLin",
            d.keyValues());
        EXPECT_TRUE(rows.open());
        for (; !rows.eof(); rows.moveNext())
            out << int(rows.value(0).toInt64());
        return out;
    }
    // Counts PERPADRON rows of the deed, one per parcel set.
    int parcelSets(const Deed &d) { return int(rowsOfDeed("PERPADRON", d).size()); }

    bool deleteDeed(const Deed &d)
    {
        // Execute takes agent, ano, bis, nro, pro, sec, which is a different order from DeedWhere.
        return PELIMINAESCRITURA_MOD::Execute(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec);
    }
    bool deleteLine(const Deed &d, int line)
    {
        return PELIMINADETALLE_MOD::Execute(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec, line);
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
    Deed deed;
};

TEST_F(Deletion, ADeedGoesWithItsLinesHeaderAndParcelsAndKeepsItsCertificates)
{
    const QStringList bis = deedRows(deed.withBis(1));
    const QStringList rectified = deedRows(deed.withSec(1));
    Deed blanks = deed;
    // A trailing blank on the agent must still reach the rows stored under the unpadded agent
    // "S-1".
    blanks.agent = "S-1 ";

    ASSERT_TRUE(deleteDeed(blanks));
    EXPECT_FALSE(hasHeader(tdb.db(), deed));
    EXPECT_EQ(lineNumbers(deed), QList<int> { 0 }) << "a line numbered 0 is no line of the deed";
    EXPECT_EQ(parcelSets(deed), 0);
    EXPECT_EQ(parcelLines(deed), QList<int> { 0 }) << "a parcel line numbered 0 stays";
    // The deed's own certificate survives the deletion.
    EXPECT_EQ(rowsOfDeed("CONSTANCIA", deed).size(), 1);
    EXPECT_EQ(deedRows(deed.withBis(1)), bis);
    EXPECT_EQ(deedRows(deed.withSec(1)), rectified);

    // A second deletion on the already-deleted deed must succeed and change nothing.
    const QStringList after = snapshot(tdb.db());
    ASSERT_TRUE(deleteDeed(deed));
    EXPECT_EQ(snapshot(tdb.db()), after) << "a second run deletes nothing more";
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Deletion, ALineGoesAloneAndTheHeaderFollowsItsLines)
{
    ASSERT_TRUE(deleteLine(deed, 2));
    EXPECT_EQ(lineNumbers(deed), (QList<int> { 0, 1, 3 }));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabCantOper").toInt64(), 2);
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabTotalSel").toCurrency(), money("104.50"));
    // The parcels belong to code 7, not to the deleted line's code 3.
    EXPECT_EQ(parcelSets(deed), 1);
    EXPECT_EQ(parcelLines(deed), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(lineNumbers(deed.withBis(1)), QList<int> { 1 });
    EXPECT_TRUE(msgs.texts().isEmpty());
}

struct ParcelCase
{
    const char *name;
    bool olderFile; // line 1 was stored before lines stood on parcels: none stands on them
    bool secondLineOfTheCode; // line 4, code 7 like line 1, not standing on them
    // Lines deleted one after another, in this order.
    QList<int> deleted;
    // Expected PERPADRON rows of the deed after the deletions.
    int setsLeft;
    QList<int> parcelLinesLeft;
};

void PrintTo(const ParcelCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParcelsOfADeletedLine : public Deletion, public ::testing::WithParamInterface<ParcelCase>
{
};

TEST_P(ParcelsOfADeletedLine, GoWithTheLastLineStandingOnThemOrTheLineTheyAreRecordedFor)
{
    const ParcelCase &c = GetParam();
    if (c.olderFile) {
        // Clearing PDetPartidas leaves no line flagged as standing on the parcels, so they follow
        // the line of their code instead.
        ASSERT_TRUE(tdb.db().execute(
            "UPDATE PERDETA SET PDetPartidas = 0 WHERE PDetNro = 1 AND " + DeedWhere,
            deed.keyValues()));
    }
    if (c.secondLineOfTheCode)
        addLine(tdb.db(), deed, 4, "10.00", "S", 7);
    for (int line : c.deleted)
        ASSERT_TRUE(deleteLine(deed, line));
    EXPECT_EQ(parcelSets(deed), c.setsLeft);
    EXPECT_EQ(parcelLines(deed), c.parcelLinesLeft);
    EXPECT_EQ(parcelSets(deed.withBis(1)), 1);
    EXPECT_EQ(parcelSets(deed.withSec(1)), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParcelsOfADeletedLine,
    ::testing::Values(ParcelCase { "lineOfAnotherCode", false, false, { 3 }, 1, { 0, 1, 2 } },
        ParcelCase { "noSuchLine", false, false, { 9 }, 1, { 0, 1, 2 } },
        ParcelCase { "lineNumberZeroOfAnEmptyGrid", false, false, { 0 }, 1, { 0, 1, 2 } },
        ParcelCase { "theLineStandingOnThem", false, false, { 1 }, 0, { 0 } },
        ParcelCase { "aLineOfTheirCodeNotStandingOnThem", false, true, { 4 }, 1, { 0, 1, 2 } },
        ParcelCase {
            "theLineStandingOnThemWhileOneOfTheirCodeStays", false, true, { 1 }, 0, { 0 } },
        ParcelCase { "bothLinesOfTheirCode", false, true, { 4, 1 }, 0, { 0 } },
        ParcelCase { "theLineTheyAreRecordedForInAnOlderFile", true, false, { 1 }, 0, { 0 } },
        ParcelCase { "anotherLineInAnOlderFile", true, false, { 3 }, 1, { 0, 1, 2 } },
        ParcelCase { "oneOfTwoLinesOfTheirCodeInAnOlderFile", true, true, { 1 }, 1, { 0, 1, 2 } },
        ParcelCase {
            "theOtherOfTwoLinesOfTheirCodeInAnOlderFile", true, true, { 4 }, 1, { 0, 1, 2 } },
        ParcelCase { "bothLinesOfTheirCodeInAnOlderFile", true, true, { 4, 1 }, 0, { 0 } }),
    [](const auto &info) { return std::string(info.param.name); });

// The parcels are the deed's: a second real-estate line may stand on those the first recorded,
// another may have declined them.
TEST_F(Deletion, ParcelsAnotherRealEstateLineStandsOnStayWithIt)
{
    // OperaInmue 1 on codes 7 and 2 makes both count as real-estate operations for this test.
    for (const int code : { 7, 2 })
        insert(tdb.db(), "OPERA", { { "OperaNro", I(code) }, { "OperaInmue", I(1) } });
    addLine(tdb.db(), deed, 4, "10.00", "S", 2);
    standOnParcels(tdb.db(), deed, 4);
    addLine(tdb.db(), deed, 5, "12.00", "S", 2);
    const auto setCodes = [this] {
        QList<int> codes;
        db::Dynaset rows(
            tdb.db(), "SELECT PPadOperaNro FROM PERPADRON WHERE " + DeedWhere, deed.keyValues());
        EXPECT_TRUE(rows.open());
        for (; !rows.eof(); rows.moveNext())
            codes << int(rows.value(0).toInt64());
        return codes;
    };
    // A line of another code, real estate or not, leaves them where they are.
    ASSERT_TRUE(deleteLine(deed, 3));
    EXPECT_EQ(setCodes(), QList<int> { 7 });
    // The line that recorded them goes: the other real-estate line keeps them, under its code.
    ASSERT_TRUE(deleteLine(deed, 1));
    EXPECT_EQ(setCodes(), QList<int> { 2 });
    EXPECT_EQ(parcelLines(deed), (QList<int> { 0, 1, 2 }));
    // The last line standing on them goes: so do they, although a real-estate line of the same
    // code that declined them is left.
    ASSERT_TRUE(deleteLine(deed, 4));
    EXPECT_EQ(lineNumbers(deed), (QList<int> { 0, 2, 5 }));
    EXPECT_EQ(parcelSets(deed), 0);
    EXPECT_EQ(parcelLines(deed), QList<int> { 0 });
    // The rectification copy's set is untouched.
    EXPECT_EQ(parcelSets(deed.withSec(1)), 1);
}

TEST_F(Deletion, TheLastLineOfADeedWithACertificateLeavesItWithoutEffect)
{
    // The rectification's version of a deed whose certificate was issued in the original.
    const Deed version = deed.withNro(110).withSec(1);
    addHeader(
        tdb.db(), deed.withNro(110), { { "PCabNroCons", L(30) }, { "PCabAnoCons", I(2024) } });
    addCertificate(tdb.db(), deed.withNro(110), 2024, 30);
    addHeader(tdb.db(), version,
        { { "PCabNroCons", L(30) }, { "PCabAnoCons", I(2024) }, { "PCabCantOper", I(1) },
            { "PCabTotalSel", money("7.00") } });
    addLine(tdb.db(), version, 1, "7.00", "S", 7);
    addParcels(tdb.db(), version, 1, 7, 1);
    // A deed without a certificate loses its last line as any other.
    const Deed plain = deed.withNro(111);
    addHeader(tdb.db(), plain);
    addLine(tdb.db(), plain, 1, "3.00");

    // Asks only whether deleting this line would annul the deed, and the call itself must succeed.
    const auto annulsInstead = [&](const Deed &d, int line) {
        bool annuls = false;
        db::DbError error;
        EXPECT_TRUE(PELIMINADETALLE_MOD::annulsInstead(tdb.db(),
            deed_store::deedKey(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec), line, &annuls,
            &error));
        return annuls;
    };
    EXPECT_TRUE(annulsInstead(version, 1));
    EXPECT_FALSE(annulsInstead(version, 2)) << "no such line";
    EXPECT_FALSE(annulsInstead(plain, 1));
    EXPECT_FALSE(annulsInstead(deed, 1)) << "other lines stay";

    bool annulled = false;
    ASSERT_TRUE(PELIMINADETALLE_MOD::Execute(version.agent, version.ano, version.bis, version.nro,
        version.pro, version.sec, 1, &annulled));
    EXPECT_TRUE(annulled);
    // After annulment the line, its parcels and the header's 7.00 total all remain.
    EXPECT_EQ(lineNumbers(version), QList<int> { 1 });
    EXPECT_EQ(parcelSets(version), 1);
    EXPECT_EQ(headerField(tdb.db(), version, "PCabAnula").toText(), "S");
    EXPECT_EQ(headerField(tdb.db(), version, "PCabTotalSel").toCurrency(), money("7.00"));
    // The line is looked up through IPERDETA by its number followed by the deed key.
    EXPECT_EQ(field(tdb.db(), "PERDETA", "IPERDETA", QList<Variant> { L(1) } + version.keyValues(),
                  "PDetAnula")
                  .toInt64(),
        1);
    // The certificate is found by agent, year and number, and is marked annulled as well.
    EXPECT_EQ(field(tdb.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(30) }, "ConstaAnu")
                  .toInt64(),
        1);

    ASSERT_TRUE(deleteLine(plain, 1));
    EXPECT_EQ(lineNumbers(plain), QList<int> {});
    // The header of a deed without a certificate outlives its last line.
    EXPECT_TRUE(hasHeader(tdb.db(), plain));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Deletion, AFailureHalfWayIsShownAndLeavesEverythingAsItWas)
{
    // Lines and header are gone before the parcel sets refuse.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse BEFORE DELETE ON PERPADRON "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    // Comparing snapshots taken before and after proves that earlier deletions were rolled back,
    // not just skipped.
    const QStringList before = snapshot(tdb.db());
    EXPECT_FALSE(deleteDeed(deed));
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(snapshot(tdb.db()), before);

    msgs.clear();
    EXPECT_FALSE(deleteLine(deed, 1));
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(snapshot(tdb.db()), before);
    // No transaction is left open after either failure.
    EXPECT_FALSE(tdb.db().inTransaction());
}

} // namespace
