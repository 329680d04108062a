/*
 * Tests how PACTUALDECLARA_MOD recomputes a declaration's thirteen totals from its deed headers in
 * PERCABE and its certificates in CONSTANCIA. Deeds are described as DeedSpec values and written
 * through addDeed. addNeighbours adds deeds that differ from agent S-1's 2024/09 declaration in
 * one key part and must never count. Each case compares both the stored DECLARA columns and the
 * output of computeTotals with the expected Totals. Other tests check that only those thirteen
 * fields change and that a rerun gives the same row. A declaration whose later sequence replaced
 * it is Kept. A missing declaration, a refused update or an amount beyond range writes nothing and
 * leaves no transaction open.
 */
#include "declarations/pactualdeclara_mod.h"
#include "declarations_fixture.h"

using namespace declarations_test;
using PACTUALDECLARA_MOD::Totals;

namespace {

// One deed header. The defaults mean the deed is not annulled, its slip is unpaid and it has no
// certificate.
struct DeedSpec
{
    const char *pro;
    int nro;
    const char *total;
    bool annulled = false;
    const char *paidOn = nullptr; // slip payment date
    int slip = 0;
    int certificate = 0;
    // A value of 0 or 1 adds a CONSTANCIA row with that ConstaAnu; -1 adds none, so the
    // certificate number exists only on the header.
    int certificateRow = -1; // ConstaAnu of its CONSTANCIA row; -1 no row
};

// The same order is used by describe and stored, so their name=value strings compare directly.
const QStringList Fields { "DecCantEsc", "DecCantEscAnu", "DecCantPagosAdelan", "DecConsEmitidas",
    "DecEscNroP", "DecEscNroU", "DecMontoDepositar", "DecMontoPagado", "DecNroConsP", "DecNroConsU",
    "DecPagosAdelan", "DecTotalPercibido", "DecConsAnuladas" };

QString describe(const Totals &t)
{
    // Counts are wrapped as long values, so their text matches the stored columns.
    const QList<Variant> values { Variant::longValue(t.DecCantEsc),
        Variant::longValue(t.DecCantEscAnu), Variant::longValue(t.DecCantPagosAdelan),
        Variant::longValue(t.DecConsEmitidas), Variant::longValue(t.DecEscNroP),
        Variant::longValue(t.DecEscNroU), t.DecMontoDepositar, t.DecMontoPagado,
        Variant::longValue(t.DecNroConsP), Variant::longValue(t.DecNroConsU), t.DecPagosAdelan,
        t.DecTotalPercibido, Variant::longValue(t.DecConsAnuladas) };
    QStringList out;
    for (int i = 0; i < Fields.size(); ++i)
        out << Fields[i] + "=" + values[i].toText();
    return out.join(' ');
}

// Parses a currency literal for the expected Totals; every text used here parses.
Currency c(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

class Recomputation : public DeclarationsTest
{
protected:
    // The defaults, month 9 and sequence 0, put the deed on the declaration that recompute()
    // targets.
    void addDeed(const Deed &d, const DeedSpec &s, int decMes = 9, int decSec = 0)
    {
        Row extra { { "DecMes", I(decMes) }, { "DecSec", I(decSec) },
            { "PCabTotalSel", money(s.total) }, { "PCabAnula", s.annulled ? "S" : "" },
            { "PCabBoleta", L(s.slip) }, { "PCabNroCons", L(s.certificate) },
            { "PCabAnoCons", I(s.certificate ? 2024 : 0) } };
        // Only a slip with a payment date counts as paid in advance.
        if (s.paidOn)
            extra << qMakePair(QString("PCabBolFPago"), Variant(*Date::fromIso(s.paidOn)));
        addHeader(tdb.db(), d, extra);
        if (s.certificateRow >= 0)
            addCertificate(tdb.db(), d, 2024, s.certificate, s.certificateRow);
    }
    void addDeeds(const QList<DeedSpec> &specs)
    {
        for (const DeedSpec &s : specs)
            addDeed(deed(0, s.pro, s.nro), s);
    }
    // Deeds that share all but one part of the declaration, with everything that would count.
    void addNeighbours()
    {
        // A deed that would add to every total: it has a paid slip, and certificate 15 with its
        // row.
        const DeedSpec loud { "A", 1, "900.00", false, "2024-09-01", 1, 15, 1 };
        Deed otherAgent = deed(0, "B", 999);
        otherAgent.agent = "S-2";
        addDeed(otherAgent, loud);
        // The same agent and month, but sequence 1.
        addDeed(deed(1, "A", 1), { "A", 1, "900.00", false, "2024-09-01", 1, 16, 1 }, 9, 1);
        // The same agent and sequence, but month 8.
        addDeed(deed(0, "B", 998), { "B", 998, "900.00", false, "2024-09-01", 1, 17, 1 }, 8, 0);
    }
    QString stored(int sec = 0)
    {
        QStringList out;
        for (const QString &f : Fields)
            out << f + "=" + declarationField(sec, f).toText();
        return out.join(' ');
    }
    PACTUALDECLARA_MOD::Result recompute(int sec = 0)
    {
        // The agent is passed with trailing spaces, yet the S-1 declaration is still found and
        // updated.
        return PACTUALDECLARA_MOD::Execute("S-1  ", 2024, 9, qint16(sec));
    }
};

TEST_F(Recomputation, CountsAndAmountsOfTheDeclarationsDeeds)
{
    struct Case
    {
        const char *name;
        QList<DeedSpec> deeds;
        Totals expected;
    };
    // Worked example from "the amount to deposit after advance payments": perceived is 100 + 250 +
    // 40.25 = 390.25, advances are 100 + 40.25 = 140.25 over two slips, and the deposit is 390.25
    // - 140.25 = 250.00. Annulled deeds add nothing to the perceived total. When advances exceed
    // the total, the deposit is left at zero.
    const Case cases[] = {
        { "no deeds", {}, {} },
        { "one deed with its slip paid", { { "A", 4, "100.00", false, "2024-09-20", 5 } },
            { .DecCantEsc = 1,
                .DecCantPagosAdelan = 1,
                .DecEscNroP = 4,
                .DecEscNroU = 4,
                .DecPagosAdelan = c("100.00"),
                .DecTotalPercibido = c("100.00") } },
        { "an annulled deed without a paid slip",
            { { "A", 1, "100.00" }, { "A", 2, "50.00", true } },
            { .DecCantEsc = 2,
                .DecCantEscAnu = 1,
                .DecEscNroP = 1,
                .DecEscNroU = 2,
                .DecMontoDepositar = c("100.00"),
                .DecTotalPercibido = c("100.00") } },
        { "only annulled deeds, one with its slip paid",
            { { "A", 1, "30.00", true, "2024-09-20", 3 }, { "A", 2, "20.00", true } },
            { .DecCantEsc = 2,
                .DecCantEscAnu = 2,
                .DecCantPagosAdelan = 1,
                .DecEscNroP = 1,
                .DecEscNroU = 2,
                .DecPagosAdelan = c("30.00") } },
        { "a slip without payment date is not paid", { { "A", 1, "100.00", false, nullptr, 7 } },
            { .DecCantEsc = 1,
                .DecEscNroP = 1,
                .DecEscNroU = 1,
                .DecMontoDepositar = c("100.00"),
                .DecTotalPercibido = c("100.00") } },
        { "the amount to deposit after advance payments",
            { { "A", 1, "100.00", false, "2024-09-02", 1 }, { "A", 2, "250.00" },
                { "A", 3, "40.25", false, "2024-09-03", 2 } },
            { .DecCantEsc = 3,
                .DecCantPagosAdelan = 2,
                .DecEscNroP = 1,
                .DecEscNroU = 3,
                .DecMontoDepositar = c("250.00"),
                .DecPagosAdelan = c("140.25"),
                .DecTotalPercibido = c("390.25") } },
        // The amount to deposit is the same whichever deed comes first.
        { "a paid slip of an annulled deed after the last one in effect",
            { { "A", 1, "100.00" }, { "A", 2, "30.00", true, "2024-09-02", 1 } },
            { .DecCantEsc = 2,
                .DecCantEscAnu = 1,
                .DecCantPagosAdelan = 1,
                .DecEscNroP = 1,
                .DecEscNroU = 2,
                .DecMontoDepositar = c("70.00"),
                .DecPagosAdelan = c("30.00"),
                .DecTotalPercibido = c("100.00") } },
        { "a paid slip of an annulled deed before the last one in effect",
            { { "A", 1, "30.00", true, "2024-09-02", 1 }, { "A", 2, "100.00" } },
            { .DecCantEsc = 2,
                .DecCantEscAnu = 1,
                .DecCantPagosAdelan = 1,
                .DecEscNroP = 1,
                .DecEscNroU = 2,
                .DecMontoDepositar = c("70.00"),
                .DecPagosAdelan = c("30.00"),
                .DecTotalPercibido = c("100.00") } },
        { "advance payments beyond what was perceived leave nothing to deposit",
            { { "A", 1, "100.00", false, "2024-09-02", 1 },
                { "A", 2, "30.00", true, "2024-09-03", 2 }, { "A", 3, "5.00" } },
            { .DecCantEsc = 3,
                .DecCantEscAnu = 1,
                .DecCantPagosAdelan = 2,
                .DecEscNroP = 1,
                .DecEscNroU = 3,
                .DecPagosAdelan = c("130.00"),
                .DecTotalPercibido = c("105.00") } },
        { "certificates, one annulled, one of an annulled deed, one without its row",
            { { "A", 1, "1.00", false, nullptr, 0, 15, 0 },
                { "A", 2, "1.00", false, nullptr, 0, 12, 1 },
                { "A", 3, "1.00", true, nullptr, 0, 20, -1 } },
            { .DecCantEsc = 3,
                .DecCantEscAnu = 1,
                .DecConsEmitidas = 3,
                .DecEscNroP = 1,
                .DecEscNroU = 3,
                .DecMontoDepositar = c("2.00"),
                .DecNroConsP = 12,
                .DecNroConsU = 20,
                .DecTotalPercibido = c("2.00"),
                .DecConsAnuladas = 1 } },
        { "deed numbers in protocol-then-number order",
            { { "A", 9, "1.00" }, { "B", 2, "1.00" }, { "A", 5, "1.00" } },
            { .DecCantEsc = 3,
                .DecEscNroP = 5,
                .DecEscNroU = 2,
                .DecMontoDepositar = c("3.00"),
                .DecTotalPercibido = c("3.00") } },
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        // Each case starts from empty tables, so deeds from earlier cases cannot count.
        for (const char *t : { "PERCABE", "CONSTANCIA", "DECLARA" })
            ASSERT_TRUE(tdb.db().execute(QString("DELETE FROM ") + t));
        addDeclaration(0);
        addNeighbours();
        addDeeds(cs.deeds);

        ASSERT_EQ(recompute(), PACTUALDECLARA_MOD::Result::Updated);
        EXPECT_EQ(stored(), describe(cs.expected));
        Totals computed;
        db::DbError error;
        // Computes for the same key without writing, and must agree with what Execute stored.
        ASSERT_TRUE(PACTUALDECLARA_MOD::computeTotals(
            tdb.db(), declaration_store::declarationKey("S-1", 2024, 9, 0), &computed, &error));
        EXPECT_EQ(computed, cs.expected);
    }
    // No case may show a message.
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Recomputation, TouchesOnlyItsThirteenFieldsAndGivesTheSameRowAgain)
{
    const Date due = *Date::fromYmd(2024, 10, 10);
    // Fields outside the thirteen, which recomputation must leave as they are.
    addDeclaration(0,
        { { "DecPeriodo", "2024/09-0" }, { "DecPeriNro", L(2024090) }, { "DecFecVenc", due },
            { "DecPresentada", I(1) }, { "DecMontoPagado", money("5.00") } });
    // Another month's declaration: a later sequence of the same month would keep this one's
    // figures.
    addDeclaration(5, { { "DecMes", I(8) }, { "DecCantEsc", L(44) } });
    addNeighbours();
    // Deed A 3 is 10.00 with a paid slip; deed B 12 is 20.00 and unpaid.
    addDeeds({ { "A", 3, "10.00", false, "2024-09-02", 1 }, { "B", 12, "20.00" } });
    QString progress;
    // The sink keeps only the last text shown, which must name deed 12, the last in
    // protocol-then-number order.
    PACTUALDECLARA_MOD::setProgressSink([&](const QString &t) { progress = t; });

    ASSERT_EQ(recompute(), PACTUALDECLARA_MOD::Result::Updated);
    const QStringList once = rowsOf(tdb.db(), "DECLARA");
    ASSERT_EQ(recompute(), PACTUALDECLARA_MOD::Result::Updated);
    // A second run leaves every DECLARA row as the first one did.
    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA"), once);
    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA", "DecSec = 0"),
        QStringList {
            "S-1|2024|9|0|2024/09-0|2024090|2024-10-10|30|10|0|20|2|0|0|0|1|3|12|0|0|1" });
    // The month-8 row keeps its 44 after the month-9 recomputation.
    EXPECT_EQ(declarationField(5, "DecCantEsc", "S-1", 2024, 8).toInt64(), 44);
    EXPECT_EQ(progress, "Nro:    12");

    // A declaration without deeds shows no progress.
    progress.clear();
    // Recomputing that month-8 declaration, which has no deeds, sets its count to 0 and reports no
    // progress.
    ASSERT_EQ(PACTUALDECLARA_MOD::Execute("S-1", 2024, 8, 5), PACTUALDECLARA_MOD::Result::Updated);
    EXPECT_EQ(declarationField(5, "DecCantEsc", "S-1", 2024, 8).toInt64(), 0);
    EXPECT_EQ(progress, "");
    PACTUALDECLARA_MOD::setProgressSink({});
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Recomputation, ADeclarationALaterSequenceReplacedKeepsItsFigures)
{
    // The original: deeds 1 and 2 with their certificates 15 and 16, recounted as declared.
    addDeclaration(0);
    // Certificates 15 and 16, both with rows that are not annulled.
    addDeed(deed(0, "A", 1), { "A", 1, "10.00", false, nullptr, 0, 15, 0 });
    addDeed(deed(0, "A", 2), { "A", 2, "20.00", false, nullptr, 0, 16, 0 });
    ASSERT_EQ(recompute(0), PACTUALDECLARA_MOD::Result::Updated);
    const QString declared = stored(0);
    EXPECT_EQ(declared,
        "DecCantEsc=2 DecCantEscAnu=0 DecCantPagosAdelan=0 DecConsEmitidas=2 DecEscNroP=1 "
        "DecEscNroU=2 DecMontoDepositar=30 DecMontoPagado=0 DecNroConsP=15 DecNroConsU=16 "
        "DecPagosAdelan=0 DecTotalPercibido=30 DecConsAnuladas=0");

    // Its rectification left deed 2 without effect, and the certificate with it.
    addDeclaration(1);
    addDeed(deed(1, "A", 1), { "A", 1, "10.00", false, nullptr, 0, 15, -1 }, 9, 1);
    addDeed(deed(1, "A", 2), { "A", 2, "20.00", true, nullptr, 0, 16, -1 }, 9, 1);
    // The rectification's headers add no CONSTANCIA rows; certificate 16's existing row is marked
    // annulled instead.
    ASSERT_TRUE(tdb.db().execute("UPDATE CONSTANCIA SET ConstaAnu = 1 WHERE ConstaNro = 16"));

    // The original recounted again stands as declared; the rectification counts the annulment.
    EXPECT_EQ(recompute(0), PACTUALDECLARA_MOD::Result::Kept);
    EXPECT_EQ(stored(0), declared);
    // The rectification counts the annulled deed and certificate, leaving 10.00 perceived and
    // 10.00 to deposit.
    ASSERT_EQ(recompute(1), PACTUALDECLARA_MOD::Result::Updated);
    EXPECT_EQ(stored(1),
        "DecCantEsc=2 DecCantEscAnu=1 DecCantPagosAdelan=0 DecConsEmitidas=2 DecEscNroP=1 "
        "DecEscNroU=2 DecMontoDepositar=10 DecMontoPagado=0 DecNroConsP=15 DecNroConsU=16 "
        "DecPagosAdelan=0 DecTotalPercibido=10 DecConsAnuladas=1");
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST_F(Recomputation, AMissingDeclarationOrAFailureWritesNothing)
{
    addDeeds({ { "A", 3, "10.00" } });
    // Deeds with no DECLARA row give NotFound, insert no row and show nothing.
    EXPECT_EQ(recompute(), PACTUALDECLARA_MOD::Result::NotFound);
    EXPECT_TRUE(rowsOf(tdb.db(), "DECLARA").isEmpty());
    EXPECT_TRUE(msgs.texts().isEmpty());

    addDeclaration(0);
    const QStringList before = rowsOf(tdb.db(), "DECLARA");
    // Refuses updates of DECLARA, so the write fails after the totals are computed.
    refuse("BEFORE UPDATE", "DECLARA");
    EXPECT_EQ(recompute(), PACTUALDECLARA_MOD::Result::Failed);
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA"), before);
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST_F(Recomputation, AnAmountBeyondTheRangeIsToldAndNothingIsWritten)
{
    const struct
    {
        const char *what;
        QList<DeedSpec> deeds;
    } cases[] = {
        { "the perceived total", { { "A", 1, "500000000000000" }, { "A", 2, "500000000000000" } } },
        { "the advance payments",
            { { "A", 1, "500000000000000", false, "2024-09-01", 1 },
                { "A", 2, "500000000000000", false, "2024-09-02", 2 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tdb.db().execute("DELETE FROM PERCABE");
        tdb.db().execute("DELETE FROM DECLARA");
        addDeeds(c.deeds);
        // Here the declaration is added after its deeds.
        addDeclaration(0);
        const QString before = stored();
        // Cleared so that exactly one message is counted for this case.
        msgs.clear();
        EXPECT_EQ(recompute(), PACTUALDECLARA_MOD::Result::Failed);
        ASSERT_EQ(msgs.texts().size(), 1);
        EXPECT_TRUE(msgs.texts()[0].contains("3349"));
        EXPECT_TRUE(msgs.texts()[0].contains("El valor excede el rango de los importes."));
        // The refused sum leaves the stored fields as they were.
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(tdb.db().inTransaction());
    }
}

} // namespace
