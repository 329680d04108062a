/*
 * Drives the stored procedures of monthly declarations straight against a test database: creating
 * one, finding the next sequence of a period, checking that a sequence exists, comparing a
 * rectification's amount with the sequence before it, deleting one and toggling its presented
 * mark. Each test starts from the DeclarationsTest fixture and seeds DECLARA, and deed headers
 * where needed, with addDeclaration and the deed_rows helpers. It then calls one procedure, reads
 * the rows back and checks the messages collected in msgs. Failures are forced either by a trigger
 * from refuse, which aborts the named statement, or by dropping DECLARA, so each procedure's error
 * path can be checked for what it tells and what it leaves behind.
 */
#include "declarations/declaration_store.h"
#include "declarations/pbuscaperiodo_mod.h"
#include "declarations/pchequearectif_mod.h"
#include "declarations/peliminaddjj_mod.h"
#include "declarations/pgrabanuevaddjj_mod.h"
#include "declarations/pmarcapresen_mod.h"
#include "declarations/pvalidaperiodo_mod.h"
#include "declarations_fixture.h"

using namespace declarations_test;

namespace {

// Due date passed to every creation; it comes back in the stored row as 2016-04-10.
const Date Due = *Date::fromYmd(2016, 4, 10);

using Creation = DeclarationsTest;

TEST_F(Creation, StoresTheKeyPeriodAndDueDateOnly)
{
    struct Case
    {
        int year, month, sec;
        const char *periodo;
        int periNro;
    };
    // The period number packs year, month and a one-digit sequence as year*1000 + month*10 + sec:
    // 2024, 1, 9 gives 2024000 + 10 + 9 = 2024019, while the period text pads the month to two
    // digits.
    const Case cases[] = {
        { 2016, 3, 0, "2016/03-0", 2016030 },
        { 2016, 12, 0, "2016/12-0", 2016120 },
        { 2024, 1, 9, "2024/01-9", 2024019 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.periodo);
        // The agent is passed with trailing blanks, yet the stored key reads S-1, so the padding
        // does not reach the row.
        ASSERT_EQ(PGRABANUEVADDJJ_MOD::Execute("S-1  ", c.year, c.month, c.sec, Due),
            PGRABANUEVADDJJ_MOD::Result::Created);
        // Only the key, the period text and number and the due date are filled; the fourteen
        // columns after the due date must stay null.
        EXPECT_EQ(rowsOf(tdb.db(), "DECLARA", "DecPeriodo = ?", { c.periodo }),
            QStringList { QString("S-1|%1|%2|%3|%4|%5|2016-04-10|") // key, period, due date
                              .arg(c.year)
                              .arg(c.month)
                              .arg(c.sec)
                              .arg(c.periodo)
                              .arg(c.periNro)
                + QStringList(14, "<null>").join('|') });
    }
    // A successful creation tells the user nothing.
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Creation, AnExistingKeyIsLeftAsItWasAndHandedBack)
{
    // Seeds the same key with figures and the presented flag set, so any overwrite would show up
    // in the comparison of all rows.
    addDeclaration(0, { { "DecTotalPercibido", money("12.00") }, { "DecPresentada", I(1) } });
    const QStringList before = rowsOf(tdb.db(), "DECLARA");
    EXPECT_EQ(
        PGRABANUEVADDJJ_MOD::Execute("S-1", 2024, 9, 0, Due), PGRABANUEVADDJJ_MOD::Result::Exists);
    EXPECT_EQ(rowsOf(tdb.db(), "DECLARA"), before);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Creation, ASequenceTheDigitCannotHoldOrAFailedInsertIsToldAndStoresNothing)
{
    // Sequence 10 cannot fit the single digit of the period number, so creation is refused with
    // the sequence-full message.
    EXPECT_EQ(
        PGRABANUEVADDJJ_MOD::Execute("S-1", 2024, 9, 10, Due), PGRABANUEVADDJJ_MOD::Result::Failed);
    EXPECT_EQ(msgs.texts(), QStringList { declaration_store::SequenceFullMessage });

    msgs.clear();
    // The trigger aborts every insert into DECLARA, standing for a database error during creation.
    refuse("BEFORE INSERT", "DECLARA");
    EXPECT_EQ(
        PGRABANUEVADDJJ_MOD::Execute("S-1", 2024, 9, 0, Due), PGRABANUEVADDJJ_MOD::Result::Failed);
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_TRUE(rowsOf(tdb.db(), "DECLARA").isEmpty());
    // The failed insert must not leave a transaction open, or later statements would run inside
    // it.
    EXPECT_FALSE(tdb.db().inTransaction());
}

using Lookups = DeclarationsTest;

TEST_F(Lookups, NextSequenceIsTheHighestPlusOneAndExistenceIsExact)
{
    struct Case
    {
        const char *name;
        QList<int> stored;
        qint16 passed, next, found;
    };
    // With no rows the passed value plus one comes back; once rows exist the passed value is
    // ignored and the highest stored sequence plus one is returned, so { 0, 2 } gives 3 rather
    // than filling 1. found is 1 exactly when the period has any sequence.
    const Case cases[] = {
        { "empty period", {}, 0, 1, 0 },
        { "empty period keeps what was passed", {}, 4, 5, 0 },
        { "original only", { 0 }, 7, 1, 1 },
        { "original and first", { 0, 1 }, 0, 2, 1 },
        { "gaps are not filled", { 0, 2 }, 0, 3, 1 },
    };
    // Advanced before each case, so the cases fall into months 1 to 5 and never see each other's
    // rows.
    int month = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++month;
        for (int sec : c.stored)
            addDeclaration(sec, { { "DecMes", I(month) } });
        // Neighbours that share all but one part of the period.
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "S-2" }, { "DecAno", I(2024) }, { "DecMes", I(month) },
                { "DecSec", I(8) } });
        // Same agent and month but another year, again with sequence 8; if agent or year were
        // ignored, next would come back as 9.
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2023) }, { "DecMes", I(month) },
                { "DecSec", I(8) } });
        qint16 next = c.passed;
        // Seeded with a value no answer uses, so the test sees that found is always written.
        qint16 found = 9;
        // The trailing blank on the agent must still match rows stored as S-1.
        ASSERT_TRUE(PBUSCAPERIODO_MOD::Execute("S-1 ", 2024, qint16(month), next, found));
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(found, c.found);
    }

    // Month 4 holds sequences 0 and 1.
    for (int sec : { 0, 1, 2 }) {
        qint16 exists = 9;
        // Month 4 was filled by the fourth case with sequences 0 and 1; sequence 2 there does not
        // exist.
        ASSERT_TRUE(PVALIDAPERIODO_MOD::Execute("S-1 ", 2024, 4, sec, exists));
        EXPECT_EQ(exists, sec < 2 ? 1 : 0) << sec;
    }
    qint16 exists = 9;
    // S-2 holds only sequence 8 in month 4, so its sequence 0 is absent.
    ASSERT_TRUE(PVALIDAPERIODO_MOD::Execute("S-2", 2024, 4, 0, exists));
    EXPECT_EQ(exists, 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Lookups, AmountCheckComparesWithTheSequenceJustBefore)
{
    addDeclaration(0, { { "DecMontoDepositar", money("500.00") } });
    addDeclaration(1, { { "DecMontoDepositar", money("100.00") } });
    addDeclaration(2); // its amount is empty
    struct Case
    {
        int sec;
        const char *amount;
        qint16 flag;
    };
    // Each sequence is compared only with sequence minus one. Against sequence 1's 100.00, 100.00
    // passes, 99.99 is flagged and 200.00 passes although the original held 500.00. An empty
    // previous amount, as for 3, a missing previous row, as for 5, and no previous sequence at
    // all, as for 0, compare with 0, so only a negative amount is flagged.
    const Case cases[] = {
        { 2, "100.00", 0 }, // equal passes
        { 2, "99.99", 1 }, // one cent less
        { 2, "200.00", 0 }, // the original's 500.00 does not count
        { 1, "499.99", 1 },
        { 3, "0.00", 0 }, // an empty amount reads as 0
        { 5, "0.00", 0 }, // no row before it
        { 5, "-0.01", 1 },
        { 0, "-0.01", 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("sequence %1, %2").arg(c.sec).arg(c.amount).toStdString());
        msgs.clear();
        qint16 flag = 9;
        // The call returns true exactly when the amount is not flagged, and a flag always comes
        // with one SmallerAmountMessage.
        EXPECT_EQ(
            PCHEQUEARECTIF_MOD::Execute("S-1", 2024, 9, c.sec, *Currency::fromText(c.amount), flag),
            c.flag == 0);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(msgs.texts(),
            c.flag ? QStringList { PCHEQUEARECTIF_MOD::SmallerAmountMessage } : QStringList {});
    }
}

TEST_F(Lookups, AFailedReadIsToldAndNeverTakenForAnAnswer)
{
    addDeclaration(0, { { "DecMontoDepositar", money("500.00") } });
    // With DECLARA gone every read fails; the connection's schema is invalidated after the drop so
    // the procedures meet the missing table.
    ASSERT_TRUE(tdb.db().execute("DROP TABLE DECLARA"));
    tdb.db().invalidateSchema();

    // Each output starts from a value the failure path must overwrite or, for next, keep.
    qint16 next = 4, found = 9, exists = 9, flag = 9;
    // A failed read keeps next as passed and answers nothing found, no such sequence and a flagged
    // amount, so an error never lets the caller go on; each failure tells one message starting
    // with Error No.
    EXPECT_FALSE(PBUSCAPERIODO_MOD::Execute("S-1", 2024, 9, next, found));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(PVALIDAPERIODO_MOD::Execute("S-1", 2024, 9, 0, exists));
    EXPECT_EQ(exists, 0);
    EXPECT_FALSE(PCHEQUEARECTIF_MOD::Execute("S-1", 2024, 9, 1, money("1.00").toCurrency(), flag));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(msgs.texts().size(), 3);
    for (const QString &t : msgs.texts())
        EXPECT_TRUE(t.startsWith("Error No.")) << t.toStdString();
}

using Deletion = DeclarationsTest;

TEST_F(Deletion, IsRefusedWhileADeedBelongsToTheDeclaration)
{
    addDeclaration(0);
    addDeclaration(1);
    // Sequence 0 has a deed whose PCabAnula is S, and that deed still blocks deletion.
    addHeader(tdb.db(), deed(0, "A", 7), { { "PCabAnula", "S" } });
    // Deeds of other declarations of the agent and of other agents do not count.
    addHeader(tdb.db(), deed(1, "A", 7), { { "DecSec", I(2) } });
    // The DecSec override on the previous deed moves it to sequence 2; this one belongs to S-2.
    // Neither may block S-1's sequence 1.
    Deed other = deed(1, "A", 8);
    other.agent = "S-2";
    addHeader(tdb.db(), other);
    // Taken before deleting, to prove deletion leaves every deed header as it was.
    const QStringList deeds = snapshot(tdb.db());

    EXPECT_EQ(PELIMINADDJJ_MOD::Execute("S-1", 2024, 9, 0), PELIMINADDJJ_MOD::Result::HasDeeds);
    EXPECT_EQ(msgs.texts(), QStringList { PELIMINADDJJ_MOD::HasDeedsMessage });
    EXPECT_FALSE(declarationField(0, "DecSec").isNull());

    msgs.clear();
    EXPECT_EQ(PELIMINADDJJ_MOD::Execute("S-1 ", 2024, 9, 1), PELIMINADDJJ_MOD::Result::Deleted);
    EXPECT_EQ(msgs.texts(), QStringList { PELIMINADDJJ_MOD::DeletedMessage });
    EXPECT_TRUE(declarationField(1, "DecSec").isNull());
    EXPECT_FALSE(declarationField(0, "DecSec").isNull());
    EXPECT_EQ(snapshot(tdb.db()), deeds);

    // Only a row that was deleted is announced.
    msgs.clear();
    EXPECT_EQ(PELIMINADDJJ_MOD::Execute("S-1", 2024, 9, 1), PELIMINADDJJ_MOD::Result::NotFound);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Deletion, AFailureIsToldAndDeletesNothing)
{
    addDeclaration(0);
    // Every delete from DECLARA is aborted, so the procedure's error path runs.
    refuse("BEFORE DELETE", "DECLARA");
    EXPECT_EQ(PELIMINADDJJ_MOD::Execute("S-1", 2024, 9, 0), PELIMINADDJJ_MOD::Result::Failed);
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_FALSE(declarationField(0, "DecSec").isNull());
}

using PresentedMark = DeclarationsTest;

TEST_F(PresentedMark, TogglesBetweenPresentedAndNot)
{
    addDeclaration(0);
    // Sequence 0 has no DecPresentada value and the first toggle still turns it to 1; sequence 1
    // starts at 0.
    addDeclaration(1, { { "DecPresentada", I(0) } });
    // Three toggles in a row on sequence 0: to 1, then 0, then 1 again, leaving sequence 1
    // untouched.
    for (int expected : { 1, 0, 1 }) {
        EXPECT_EQ(PMARCAPRESEN_MOD::Execute("S-1", 2024, 9, 0), PMARCAPRESEN_MOD::Result::Toggled);
        EXPECT_EQ(declarationField(0, "DecPresentada").toInt64(), expected);
    }
    EXPECT_TRUE(declarationField(1, "DecPresentada").toInt64() == 0);
    EXPECT_EQ(PMARCAPRESEN_MOD::Execute("S-1", 2024, 9, 1), PMARCAPRESEN_MOD::Result::Toggled);
    EXPECT_EQ(declarationField(1, "DecPresentada").toInt64(), 1);
    // No sequence 5 exists; nothing changes and nothing is told.
    EXPECT_EQ(PMARCAPRESEN_MOD::Execute("S-1", 2024, 9, 5), PMARCAPRESEN_MOD::Result::NotFound);
    EXPECT_TRUE(msgs.texts().isEmpty());

    // Updates of DECLARA are now aborted, so the mark of sequence 1 must stay 1 and the forced
    // failure be shown.
    refuse("BEFORE UPDATE", "DECLARA");
    EXPECT_EQ(PMARCAPRESEN_MOD::Execute("S-1", 2024, 9, 1), PMARCAPRESEN_MOD::Result::Failed);
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(declarationField(1, "DecPresentada").toInt64(), 1);
}

} // namespace
