#include "declarations/pactualdeclara_mod.h"
#include "declarations/pgenerarectif_mod.h"
#include "declarations_fixture.h"

#include <functional>

using namespace declarations_test;

namespace {

const Date Due = *Date::fromYmd(2024, 10, 14);

const QString HeaderFieldsButSequences
    = "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, DecAno, DecMes, PCabFecha, PCabMes, "
      "PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, PCabImpreso, PCabBoleta, "
      "PCabBolFPago, PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, PCabPadNro, "
      "PCabPadCuit, PCabPadNom";

class Rectification : public DeclarationsTest
{
protected:
    void SetUp() override
    {
        addDeclaration(0, { { "DecTotalPercibido", money("75.00") }, { "DecPresentada", I(1) } });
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
        addLine(tdb.db(), first, 2, "20.00", "N", 9999);
        addCertificate(tdb.db(), first, 2024, 31);
        addParcels(tdb.db(), first, 1, 9999, 2);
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
    QString lineFields()
    {
        QStringList names;
        for (const auto &f : tdb.db().tableDef("PERDETA")->fields)
            if (f.name != "PCabEsSec")
                names << f.name;
        return names.join(", ");
    }
    // Every row but those of later versions.
    QStringList earlier()
    {
        return rowsOf(tdb.db(), "DECLARA", "DecSec = 0") + rowsOf(tdb.db(), "PERCABE", "DecSec = 0")
            + rowsOf(tdb.db(), "PERDETA", "PCabEsSec = 0") + rowsOf(tdb.db(), "PERPADRON")
            + rowsOf(tdb.db(), "PERPADRON1") + rowsOf(tdb.db(), "CONSTANCIA");
    }
    QStringList everything() { return rowsOf(tdb.db(), "DECLARA") + snapshot(tdb.db()); }

    Deed first = deed(0, "A", 100);
    Deed annulled = deed(0, "B", 7);
};

TEST_F(Rectification, CopiesEveryHeaderAndLineOfThePreviousVersion)
{
    const QStringList before = earlier();
    const QStringList sourceHeaders = withoutSequences("PERCABE", HeaderFieldsButSequences, 0);
    const QStringList sourceLines = withoutSequences("PERDETA", lineFields(), 0);
    ASSERT_EQ(sourceLines.size(), 3);

    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1  ", 2024, 9, 1, Due));
    EXPECT_TRUE(msgs.texts().isEmpty());

    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA", "DecSec = 1"),
        QStringList { "S-1|2024|9|1|2024/09-1|2024091|2024-10-14|0|0|0|0|0|0|0|0|0|0|0|0|0|0" });
    // Both sequences of each copied header are the new one.
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "PCabEsSec = 1 AND DecSec = 1").size(), 2);
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "PCabEsSec = 1 OR DecSec = 1").size(), 2);
    // Certificate, slip, printed and annulled marks and the lines' own marks come along.
    EXPECT_EQ(withoutSequences("PERCABE", HeaderFieldsButSequences, 1), sourceHeaders);
    EXPECT_EQ(withoutSequences("PERDETA", lineFields(), 1), sourceLines);
    EXPECT_EQ(rowsOf(tdb.db(), "PERDETA", "PCabEsSec = 1").size(), 3);
    // Neither parcels nor certificates are copied, and the earlier version stays as it was.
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
    // A header filed under the declaration though its own sequence differs: copied, lines not.
    const Deed stray = deed(4, "A", 300);
    addHeader(tdb.db(), stray, { { "DecSec", I(0) } });
    addLine(tdb.db(), stray, 1, "5.00");
    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, 1, Due));
    EXPECT_TRUE(hasHeader(tdb.db(), stray.withSec(1)));
    EXPECT_TRUE(rowsOf(tdb.db(), "PERDETA", "PCabEsNro = 300 AND PCabEsSec = 1").isEmpty());
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "DecSec = 1").size(), 3);

    // Sequence 3 follows 2, which has no deeds: only its row is made; version 1 is not copied.
    const QStringList deeds = snapshot(tdb.db());
    ASSERT_TRUE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, 3, Due));
    EXPECT_EQ(snapshot(tdb.db()), deeds);
    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA", "DecSec = 3").size(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Rectification, IsOneWholeOrNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        qint16 sec;
        QStringList told;
    };
    const Case cases[] = {
        { "an eleventh declaration", [] {}, 10, { declaration_store::SequenceFullMessage } },
        { "a line refused half way", [&] { refuse("BEFORE INSERT", "PERDETA"); }, 1,
            table_rows::forcedFailureShown(tdb.path()) },
        { "a version already stored", [&] { addDeclaration(1); }, 1,
            { record_access::DuplicateMessage } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QStringList before = everything();
        msgs.clear();
        EXPECT_FALSE(PGENERARECTIF_MOD::Execute("S-1", 2024, 9, c.sec, Due));
        EXPECT_EQ(msgs.texts(), c.told);
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(tdb.db().inTransaction());
    }
}

} // namespace
