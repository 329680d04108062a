/*
 * Checks that generating a rectification copies the declaration version just before it into a new
 * sequence. Execute is given the agent, year, month, new sequence and due date. It makes the new
 * DECLARA row and copies the previous version's PERCABE headers with their PERDETA lines and
 * PERPADRON/PERPADRON1 parcel rows, leaving the source rows and the certificates as they were. The
 * fixture's version 0 of S-1 2024/09 holds one fully filled header and one annulled header, beside
 * decoy deeds of another month and another agent. Copies are compared with their sources field by
 * field with the sequence columns left out, and a failure must leave every table unchanged with no
 * transaction open.
 */
#include "declarations/pactualdeclara_mod.h"
#include "declarations/pgenerarectif_mod.h"
#include "declarations_fixture.h"
#include "operations/peliminalineainmue_mod.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "support/in_transaction.h"

#include <functional>

using namespace declarations_test;

namespace {

// The due date handed to every generation; the new DECLARA row must carry it as 2024-10-14.
const Date Due = *Date::fromYmd(2024, 10, 14);

// Every PERCABE column but PCabEsSec and DecSec, the two a copy changes, so a copied header reads
// the same as its source.
const QString HeaderFieldsButSequences
    = "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, DecAno, DecMes, PCabFecha, PCabMes, "
      "PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, PCabImpreso, PCabBoleta, "
      "PCabBolFPago, PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, PCabPadNro, "
      "PCabPadCuit, PCabPadNom";

class Rectification : public DeclarationsTest
{
protected:
    // Version 0 gets two deeds of the declaration: "A"-100 with two lines, a certificate and
    // parcels, and "B"-7, annulled, with one line.
    void SetUp() override
    {
        // Version 0's own figure of 75.00 collected is not what the copy starts with: the new
        // DECLARA row comes with zero figures and gets 50.00 only when it is recomputed.
        addDeclaration(0, { { "DecTotalPercibido", money("75.00") }, { "DecPresentada", I(1) } });
        // Every header column gets a value, so the field-by-field comparison of the copy checks
        // each of them and not just defaults.
        const Row full { { "PCabFecha", *Date::fromYmd(2024, 9, 3) }, { "PCabMes", I(9) },
            { "PCabAno", I(2024) }, { "PCabTotalSel", money("50.00") }, { "PCabCantOper", I(2) },
            { "PCabAnula", "" }, { "PCabFecGraba", *Date::fromYmd(2024, 9, 4) },
            { "PCabImpreso", I(1) }, { "PCabBoleta", L(17) },
            { "PCabBolFPago", *Date::fromYmd(2024, 9, 5) }, { "PCabBolNLiq", L(4411) },
            { "PCabBolALiq", I(2024) }, { "PCabNroCons", L(31) }, { "PCabAnoCons", I(2024) },
            { "PCabPadNro", I(6) }, { "PCabPadCuit", money("20123456786") },
            { "PCabPadNom", "PEREZ JUAN" } };
        addHeader(tdb.db(), first, full);
        addLine(tdb.db(), first, 1, "30.00");
        // The two lines add up to 30.00 + 20.00 = 50.00, the header's PCabTotalSel and the total
        // the recomputed version reports.
        addLine(tdb.db(), first, 2, "20.00", "N", 9999);
        // Certificate 2024/31 matches the header's PCabAnoCons and PCabNroCons; CONSTANCIA rows
        // are not copied, yet the recomputed version still reports number 31.
        addCertificate(tdb.db(), first, 2024, 31);
        // Gives the one parcel set and the three PERPADRON1 rows that the first test counts.
        addParcels(tdb.db(), first, 1, 9999, 2);
        // The annulled deed's single line brings version 0's PERDETA rows to three.
        addHeader(tdb.db(), annulled, { { "PCabAnula", "S" }, { "PCabTotalSel", money("25.00") } });
        insert(tdb.db(), "PERDETA",
            annulled.key()
                + Row { { "PDetNro", L(1) }, { "PDetImpSel", money("25.00") },
                    { "PDetAnula", I(1) }, { "PDetObs", "sin efecto" }, { "PDetOtorga", I(4) } });

        // Not to be copied: other periods, other agents, earlier sequences.
        Deed otherMonth = deed(0, "A", 500);
        addHeader(tdb.db(), otherMonth, { { "DecMes", I(8) } });
        addLine(tdb.db(), otherMonth, 1, "1.00");
        Deed otherAgent = deed(0, "A", 501);
        otherAgent.agent = "S-2";
        addHeader(tdb.db(), otherAgent);
        addLine(tdb.db(), otherAgent, 1, "1.00");
    }

    // Returns the chosen fields of S-1's rows under sequence sec, one '|'-joined string per row,
    // limited to deed numbers 100 and 7 so decoys and strays stay out. Ordering by every selected
    // field keeps the list stable, and nulls print as "<null>" so they differ from empty text.
    QStringList withoutSequences(const QString &table, const QString &fields, int sec)
    {
        db::Dynaset rows(tdb.db(),
            "SELECT " + fields + " FROM " + table
                + " WHERE PCabEsSec = ? AND MaeAgente = 'S-1' AND PCabEsNro IN (100, 7) ORDER BY "
                + fields,
            { I(sec) });
        EXPECT_TRUE(rows.open());
        QStringList out;
        for (; !rows.eof(); rows.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rows.fieldCount(); ++i)
                cells << (rows.value(i).isNull() ? "<null>" : rows.value(i).toText());
            out << cells.join('|');
        }
        return out;
    }
    // Builds a comma-separated select list from the table's schema definition, leaving out the one
    // column named.
    QString fieldsBut(const QString &table, const QString &left)
    {
        QStringList names;
        for (const auto &f : tdb.db().tableDef(table)->fields)
            if (f.name != left)
                names << f.name;
        return names.join(", ");
    }
    // The rows of a deed table under that sequence, every field but the sequence.
    QStringList deedRows(const QString &table, int sec)
    {
        return withoutSequences(table, fieldsBut(table, "PCabEsSec"), sec);
    }
    // Every row but those of later versions.
    QStringList earlier()
    {
        // DECLARA and PERCABE are filtered on DecSec but the detail tables on PCabEsSec; all
        // CONSTANCIA rows are included, so an equal result also shows that no certificate was
        // added.
        return rowsOf(tdb.db(), "DECLARA", "DecSec = 0") + rowsOf(tdb.db(), "PERCABE", "DecSec = 0")
            + rowsOf(tdb.db(), "PERDETA", "PCabEsSec = 0")
            + rowsOf(tdb.db(), "PERPADRON", "PCabEsSec = 0")
            + rowsOf(tdb.db(), "PERPADRON1", "PCabEsSec = 0") + rowsOf(tdb.db(), "CONSTANCIA");
    }
    // Equal before and after means nothing at all was written, which the failure cases rely on.
    QStringList everything() { return rowsOf(tdb.db(), "DECLARA") + snapshot(tdb.db()); }

    Deed first = deed(0, "A", 100);
    Deed annulled = deed(0, "B", 7);
};

TEST_F(Rectification, CopiesEveryHeaderLineAndParcelOfThePreviousVersion)
{
    const QStringList before = earlier();
    const QStringList sourceHeaders = withoutSequences("PERCABE", HeaderFieldsButSequences, 0);
    const QStringList sourceLines = deedRows("PERDETA", 0);
    ASSERT_EQ(sourceLines.size(), 3);
    const QStringList sourceSets = deedRows("PERPADRON", 0);
    const QStringList sourceParcels = deedRows("PERPADRON1", 0);
    ASSERT_EQ(sourceSets.size(), 1);
    ASSERT_EQ(sourceParcels.size(), 3);

    // The agent is passed with trailing blanks, and the new row still reads "S-1".
    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1  ", 2024, 9, 1, Due));
    EXPECT_TRUE(msgs.texts().isEmpty());

    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA", "DecSec = 1"),
        QStringList { "S-1|2024|9|1|2024/09-1|2024091|2024-10-14|0|0|0|0|0|0|0|0|0|0|0|0|0|0" });
    // Both sequences of each copied header are the new one.
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "PCabEsSec = 1 AND DecSec = 1").size(), 2);
    // Equal counts for AND and OR mean that no header had only one of its two sequences moved to
    // 1.
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "PCabEsSec = 1 OR DecSec = 1").size(), 2);
    // Certificate, slip, printed and annulled marks and the lines' own marks come along.
    EXPECT_EQ(withoutSequences("PERCABE", HeaderFieldsButSequences, 1), sourceHeaders);
    EXPECT_EQ(deedRows("PERDETA", 1), sourceLines);
    // Three lines in sequence 1: the two of "A"-100 and the one of the annulled deed.
    EXPECT_EQ(rowsOf(tdb.db(), "PERDETA", "PCabEsSec = 1").size(), 3);
    // The deed's parcel sets and lines come with it, so its file carries them.
    EXPECT_EQ(deedRows("PERPADRON", 1), sourceSets);
    EXPECT_EQ(deedRows("PERPADRON1", 1), sourceParcels);
    EXPECT_EQ(rowsOf(tdb.db(), "PERPADRON1", "PCabEsSec = 1").size(), 3);
    // Certificates are not copied, and the earlier version stays as it was.
    EXPECT_EQ(earlier(), before);

    // The new version's figures come with its first recomputation.
    ASSERT_EQ(PACTUALDECLARA_MOD::Execute("S-1", 2024, 9, 1), PACTUALDECLARA_MOD::Result::Updated);
    EXPECT_EQ(
        field(tdb.db(), "DECLARA", "IDECLARA", { "S-1", I(2024), I(9), I(1) }, "DecTotalPercibido")
            .toCurrency(),
        *Currency::fromText("50.00"));
    EXPECT_EQ(field(tdb.db(), "DECLARA", "IDECLARA", { "S-1", I(2024), I(9), I(1) }, "DecNroConsP")
                  .toInt64(),
        31);
}

TEST_F(Rectification, CopiesOnlyTheVersionJustBefore)
{
    // A header filed under the declaration though its own sequence differs: what hangs on its
    // own key comes with it, so the copy keeps the lines and parcels its header counts.
    const Deed stray = deed(4, "A", 300);
    // DecSec 0 files this header under version 0 although its own sequence is 4, so the generation
    // copies it into sequence 1.
    addHeader(tdb.db(), stray, { { "DecSec", I(0) }, { "PCabCantOper", I(1) } });
    addLine(tdb.db(), stray, 1, "5.00");
    addParcels(tdb.db(), stray, 1, 93, 1);
    // Rows of the same deed number under other sequences hang on no header of the version.
    addLine(tdb.db(), stray.withSec(0), 1, "6.00");
    addParcels(tdb.db(), stray.withSec(2), 1, 93, 1);
    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, 1, Due));
    EXPECT_TRUE(hasHeader(tdb.db(), stray.withSec(1)));
    EXPECT_EQ(field(tdb.db(), "PERDETA", "IPERDETA",
                  QList<Variant> { L(1) } + stray.withSec(1).keyValues(), "PDetImpSel")
                  .toCurrency(),
        *Currency::fromText("5.00"));
    EXPECT_EQ(rowsOf(tdb.db(), "PERDETA", "PCabEsNro = 300 AND PCabEsSec = 1").size(), 1);
    EXPECT_EQ(rowsOf(tdb.db(), "PERPADRON", "PCabEsNro = 300 AND PCabEsSec = 1").size(), 1);
    // One parcel yields two PERPADRON1 rows here, just as two parcels yield three for "A"-100.
    EXPECT_EQ(rowsOf(tdb.db(), "PERPADRON1", "PCabEsNro = 300 AND PCabEsSec = 1").size(), 2);
    // Three headers: "A"-100, "B"-7 and the stray.
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "DecSec = 1").size(), 3);

    // Sequence 3 follows 2, which has no deeds: only its row is made; version 1 is not copied.
    const QStringList deeds = snapshot(tdb.db());
    // Sequence 2 has no DECLARA row and no headers, so generating 3 adds only its DECLARA row; the
    // unchanged snapshot shows that version 1 was not used as a source.
    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, 3, Due));
    EXPECT_EQ(snapshot(tdb.db()), deeds);
    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA", "DecSec = 3").size(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Rectification, TheCopysParcelsChangeWithoutTouchingTheEarlierVersion)
{
    // The copy must exist before its parcels can be edited under sequence 1.
    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, 1, Due));
    const QStringList before = earlier();
    // The key of "A"-100 under the new sequence 1; every edit below goes through it.
    const operations::DeedKey copy
        = deed_store::deedKey(first.agent, first.ano, first.bis, first.nro, first.pro, 1);

    // A line changed, one deleted, one added and the set's total recorded, in sequence 1.
    PGRABADATOSPADRON_MOD::ParcelLine line;
    line.PPadImporte = *Currency::fromText("700.00");
    line.PPadTInmue = "U";
    qint16 set = 1, lin = 1;
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, copy, set, line, lin);
    }).ok());
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PELIMINALINEAINMUE_MOD::removeOn(dbase, copy, 1, 2);
    }).ok());
    qint16 added = 0;
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, copy, set, line, added);
    }).ok());
    EXPECT_EQ(added, 2); // numbered after the copied lines
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, copy, 93, *Currency::fromText("1400.00"), error);
    }).ok());

    // Version 0's set keeps its lines and total through all four edits.
    EXPECT_EQ(earlier(), before);
    EXPECT_EQ(rowsOf(tdb.db(), "PERPADRON1", "PCabEsSec = 1 AND PPadLin > 0").size(), 2);
    EXPECT_EQ(field(tdb.db(), "PERPADRON", "IPERPADRON",
                  QList<Variant> { I(1) } + first.withSec(1).keyValues(), "PPadTotal")
                  .toCurrency(),
        *Currency::fromText("1400.00"));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Each case must fail, show exactly its messages, write nothing and leave no transaction open.
TEST_F(Rectification, IsOneWholeOrNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        qint16 sec;
        QStringList told;
    };
    // Cases run in order on one fixture, so each arrangement persists. Sequence 10 is refused as
    // an eleventh declaration. The third case drops the "refuse" trigger set by the second before
    // refusing PERPADRON1 inserts. The last case still has that trigger, yet it reports the
    // duplicate version.
    const Case cases[] = {
        { "an eleventh declaration", [] {}, 10, { declaration_store::SequenceFullMessage } },
        { "a line refused half way", [&] { refuse("BEFORE INSERT", "PERDETA"); }, 1,
            table_rows::forcedFailureShown(tdb.path()) },
        { "a parcel line refused half way",
            [&] {
                ASSERT_TRUE(tdb.db().execute("DROP TRIGGER refuse"));
                refuse("BEFORE INSERT", "PERPADRON1");
            },
            1, table_rows::forcedFailureShown(tdb.path()) },
        { "a version already stored", [&] { addDeclaration(1); }, 1,
            { record_access::DuplicateMessage } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Arranged before the snapshot, so the arrangement's own rows count as the starting state.
        c.arrange();
        const QStringList before = everything();
        msgs.clear();
        EXPECT_FALSE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, c.sec, Due));
        EXPECT_EQ(msgs.texts(), c.told);
        EXPECT_EQ(everything(), before);
        // A failure must roll back rather than leave a transaction open for the next case.
        EXPECT_FALSE(tdb.db().inTransaction());
    }
}

} // namespace
