/*
 * Tests the taxpayer roll. PTRAEULTPADRON proposes the next taxpayer number, PGRABAPADRON reads,
 * inserts, updates and deletes PADRON rows, and PTRAECUITPADRON returns a taxpayer's CUIT and
 * name. The number tests show that a proposal exceeds the highest positive PADRON number, any
 * number a PERCABE deed names, and the count kept in PADRONULT. That count rises with each insert
 * and is not lowered by a delete, and 9999 is the last number handed out. The store tests show
 * that a failed insert, update or delete leaves nothing stored, shows one message and leaves no
 * transaction open. A taxpayer named by deeds cannot be deleted, and the refusal message says how
 * many deeds name it.
 */
#include "agents/pgrabapadron_mod.h"
#include "agents/ptraecuitpadron_mod.h"
#include "agents/ptraeultpadron_mod.h"
#include "platform/db/dynaset.h"
#include "support/disk_faults.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace samples;
using PGRABAPADRON_MOD::Taxpayer;

namespace {

// Writes the row directly rather than through PGRABAPADRON, so the PADRONULT count does not see
// it.
void addTaxpayer(db::Database &d, int nro, const QString &name = "CONTRIBUYENTE")
{
    insert(d, "PADRON",
        { { "PadronNro", I(nro) }, { "MaeAgente", "S-1" }, { "PadronNomCont", name },
            { "PadronTipo", I(1) }, { "PadronCuitCont", Currency::fromInt(20111111112LL) },
            { "PadronCalleCont", "MITRE" }, { "PadronLocCod", I(3) } });
}

// -5 is a sentinel that shows whether the call wrote a value.
qint16 nextNumber()
{
    qint16 n = -5;
    PTRAEULTPADRON_MOD::Execute(n);
    return n;
}

// The fields are given in the order agent, CUIT, name and type, the same order the update test
// reads them back.
Taxpayer person(const QString &name)
{
    return { "S-2", Currency::fromInt(27111111115LL), name, 2 };
}

// Deeds of the agent naming the taxpayer, numbered from the first; a sequence above 0 gives the
// versions a rectification copied.
void addDeeds(
    db::Database &d, const QString &agent, int first, int deeds, int taxpayer, int sequence = 0)
{
    // Each deed is keyed by agent, number, year 2026, bis 0 and sequence. The sequence goes into
    // both PCabEsSec and DecSec.
    for (int k = first; k < first + deeds; ++k)
        insert(d, "PERCABE",
            { { "MaeAgente", agent }, { "PCabEsPro", "A" }, { "PCabEsNro", L(k) },
                { "PCabEsAno", I(2026) }, { "PCabEsBis", I(0) }, { "PCabEsSec", I(sequence) },
                { "DecSec", I(sequence) }, { "PCabPadNro", I(taxpayer) } });
}

// Deletes through the store; the status tells what happened.
record_access::WriteStatus remove(qint16 nro)
{
    int mode = PGRABAPADRON_MOD::Delete;
    Taxpayer t;
    record_access::WriteStatus st;
    // The return value is ignored; the status reports the outcome, including a refusal.
    PGRABAPADRON_MOD::Execute(mode, nro, t, &st);
    return st;
}

} // namespace

TEST(TaxpayerNumber, NextIsTheHighestPositivePlusOne)
{
    TestDatabase tdb;
    EXPECT_EQ(nextNumber(), 1);
    for (int n : { -3, -1 })
        addTaxpayer(tdb.db(), n);
    // Negative numbers and 0 do not raise the proposal.
    EXPECT_EQ(nextNumber(), 1); // only negative numbers
    addTaxpayer(tdb.db(), 0);
    EXPECT_EQ(nextNumber(), 1);
    for (int n : { 1, 2, 7 })
        addTaxpayer(tdb.db(), n);
    // Gaps are not reused: with 1, 2 and 7 on the roll, the next number is 8.
    EXPECT_EQ(nextNumber(), 8);
}

TEST(TaxpayerNumber, ANumberThatADeedNamesIsNeverGivenAgain)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (int n : { 1, 2, 3 })
        addTaxpayer(tdb.db(), n);
    // Taxpayer 9 left the roll long ago; two deeds still name it.
    addDeeds(tdb.db(), "S-1", 1, 2, 9);
    // PADRON's highest number is 3, but deeds still name 9, so 10 is proposed.
    EXPECT_EQ(nextNumber(), 10);

    int mode = PGRABAPADRON_MOD::Insert;
    // Number 3 is already taken. Insert ignores the value passed in and hands back the number it
    // stored, 10.
    qint16 nro = 3;
    Taxpayer t = person("GARCIA LUIS");
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    EXPECT_EQ(nro, 10);
    EXPECT_EQ(nextNumber(), 11);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(TaxpayerNumber, AFullRollIsRefusedWithAMessageAndNothingIsStored)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // The number has four digits, as the field shows it and the presentation file writes it.
    addTaxpayer(tdb.db(), 9998);
    EXPECT_EQ(nextNumber(), 9999);
    EXPECT_TRUE(msgs.texts().isEmpty());
    qint16 nro = 0;
    int mode = PGRABAPADRON_MOD::Insert;
    Taxpayer t = person("ULTIMO");
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    EXPECT_EQ(nro, 9999);

    qint16 proposed = -5;
    // Once 9999 is stored, the proposal returns false, sets 0 and shows FullMessage.
    EXPECT_FALSE(PTRAEULTPADRON_MOD::Execute(proposed));
    EXPECT_EQ(proposed, 0);
    EXPECT_EQ(msgs.texts(), QStringList { PTRAEULTPADRON_MOD::FullMessage });

    msgs.clear();
    t = person("UNO MAS");
    nro = 0;
    // The insert is refused too. Its single message contains FullMessage, and only rows 9998 and
    // 9999 remain.
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].contains(PTRAEULTPADRON_MOD::FullMessage));
    EXPECT_EQ(count(tdb.db(), "PADRON"), 2);

    // The last number stays given when its taxpayer leaves the roll.
    ASSERT_TRUE(remove(9999).ok());
    msgs.clear();
    EXPECT_FALSE(PTRAEULTPADRON_MOD::Execute(proposed));
    EXPECT_EQ(msgs.texts(), QStringList { PTRAEULTPADRON_MOD::FullMessage });
}

TEST(TaxpayerNumber, TheNumberOfATaxpayerThatLeftTheRollIsNotGivenAgain)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    int mode = PGRABAPADRON_MOD::Insert;
    // Three inserts through the store receive 1, 2 and 3.
    for (const char *name : { "UNO", "DOS", "TRES" }) {
        qint16 nro = 0;
        Taxpayer t = person(name);
        ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    }
    addDeeds(tdb.db(), "S-1", 1, 14, 2);
    // Taxpayer 2 stays (deeds name it); 3, the highest, leaves.
    EXPECT_FALSE(remove(2).ok());
    ASSERT_TRUE(remove(3).ok());
    // 3 was the highest number and has left the roll, yet the next number is 4, not 3.
    EXPECT_EQ(nextNumber(), 4);
    qint16 nro = 0;
    Taxpayer garcia = person("GARCIA LUIS");
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, garcia));
    EXPECT_EQ(nro, 4);

    // A taxpayer that entered the roll by another way keeps its number when it leaves.
    addTaxpayer(tdb.db(), 9);
    EXPECT_EQ(nextNumber(), 10);
    ASSERT_TRUE(remove(9).ok());
    EXPECT_EQ(nextNumber(), 10);

    // Every taxpayer leaves: the numbers given still count.
    for (qint16 n : { 1, 4 })
        ASSERT_TRUE(remove(n).ok());
    // The deeds are cleared so taxpayer 2 can be removed. The only message left across the whole
    // test is the earlier refusal for 14 deeds.
    ASSERT_TRUE(tdb.db().execute("DELETE FROM PERCABE"));
    ASSERT_TRUE(remove(2).ok());
    EXPECT_EQ(count(tdb.db(), "PADRON"), 0);
    EXPECT_EQ(nextNumber(), 10);
    EXPECT_EQ(msgs.texts(), QStringList { PGRABAPADRON_MOD::UsedByDeeds(14) });
}

TEST(TaxpayerNumber, EveryInsertRaisesTheNumbersGivenAndAFailedOneLeavesThemAsTheyWere)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Reads the stored count, or -1 when the table cannot be opened or has no row.
    const auto given = [&tdb] {
        db::Dynaset s(tdb.db(), "SELECT PadronUltNro FROM PADRONULT");
        return s.open() && !s.eof() ? s.value(0).toInt64() : -1;
    };
    EXPECT_EQ(given(), 0);
    // Row 6 is written directly, so the count is still 0. The next insert must nevertheless take 7
    // and raise the count to 7, and the following insert to 8.
    addTaxpayer(tdb.db(), 6); // a row the count has not seen
    int mode = PGRABAPADRON_MOD::Insert;
    for (int expected : { 7, 8 }) {
        qint16 nro = 0;
        Taxpayer t = person("NUEVO");
        ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
        EXPECT_EQ(nro, expected);
        EXPECT_EQ(given(), expected);
    }

    // The row refused, its commit failed, the count not written: neither changes.
    const auto failedInsert = [&](const QString &name) {
        msgs.clear();
        qint16 nro = 0;
        Taxpayer t = person(name);
        EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t));
        EXPECT_EQ(nro, 0);
        EXPECT_EQ(msgs.texts().size(), 1);
        EXPECT_EQ(count(tdb.db(), "PADRON"), 3);
        EXPECT_EQ(given(), 8);
        EXPECT_FALSE(tdb.db().inTransaction());
    };
    {
        SCOPED_TRACE("a name too long");
        failedInsert(QString(41, QLatin1Char('N')));
    }
    {
        SCOPED_TRACE("a full disk");
        // The disk fault lasts only for this block.
        disk_faults::FullDisk full;
        failedInsert("NUEVO");
    }
    {
        SCOPED_TRACE("the count refused");
        // The temporary trigger aborts any update of PADRONULT. The insert's count write therefore
        // fails, and the expectations require that the PADRON row is not kept either.
        ASSERT_TRUE(tdb.db().execute("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON PADRONULT "
                                     "BEGIN SELECT RAISE(ABORT, 'count refused'); END"));
        failedInsert("NUEVO");
    }
}

TEST(TaxpayerStore, InsertTakesTheNextNumberItselfAndHandsItBack)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (int n : { 1, 2, 7 })
        addTaxpayer(tdb.db(), n);
    // A stale proposal (another station stored 7 after it was made) does not collide.
    qint16 nro = 7;
    int mode = PGRABAPADRON_MOD::Insert;
    Taxpayer t = person("NUEVO");
    // 7 is taken, so the insert stores 8 and hands it back without showing a message.
    EXPECT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    EXPECT_EQ(nro, 8);
    EXPECT_TRUE(msgs.texts().isEmpty());

    Currency cuit;
    QString name;
    ASSERT_TRUE(PTRAECUITPADRON_MOD::Execute(nro, cuit, name));
    EXPECT_EQ(name, "NUEVO");
    EXPECT_EQ(cuit, Currency::fromInt(27111111115LL));
    ASSERT_TRUE(PTRAECUITPADRON_MOD::Execute(qint16(7), cuit, name));
    EXPECT_EQ(name, "CONTRIBUYENTE");
}

TEST(TaxpayerStore, AnInsertThatFailsIsReportedAndStoresNothing)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    int mode = PGRABAPADRON_MOD::Insert;
    qint16 nro = 1;

    // A 41-character name is refused with the engine error number. The one message shown starts
    // with the error prefix.
    Taxpayer tooLong = person(QString(41, QLatin1Char('N')));
    record_access::WriteStatus st;
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, tooLong, &st));
    EXPECT_EQ(st.error.number, db::ErrFieldTooSmall);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts().first().startsWith("Error No.  3163 : "));

    // Another station holds the write lock: nothing is stored and the user is told.
    auto second = tdb.openSecond();
    ASSERT_TRUE(second->beginTrans());
    tdb.db().setBusyTimeout(100);
    msgs.clear();
    Taxpayer t = person("NUEVO");
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t, &st));
    EXPECT_EQ(st.error.number, db::ErrLocked);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts().first().startsWith(
        QStringLiteral("Error No.  3260 : La base de datos %1 está bloqueada por otro usuario")
            .arg(tdb.db().filePath())))
        << msgs.texts().first().toStdString();
    second->rollbackTrans();
    EXPECT_EQ(count(tdb.db(), "PADRON"), 0);
    // Both failed inserts leave nro as the caller passed it.
    EXPECT_EQ(nro, 1);
}

TEST(TaxpayerStore, UpdateChangesOnlyTheFourFieldsAndKeepsTheAddress)
{
    TestDatabase tdb;
    addTaxpayer(tdb.db(), 4);
    int mode = PGRABAPADRON_MOD::Update;
    qint16 nro = 4;
    Taxpayer t = person("CAMBIADO");
    // Update writes the agent, name, type and CUIT. The street and the locality code keep their
    // stored values.
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));

    db::TableCursor c(tdb.db(), "PADRON", "IPADRON", true);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::find(c, { I(4) }));
    EXPECT_EQ(c.text("MaeAgente"), "S-2");
    EXPECT_EQ(c.text("PadronNomCont"), "CAMBIADO");
    EXPECT_EQ(c.number("PadronTipo"), 2);
    EXPECT_EQ(c.currency("PadronCuitCont"), Currency::fromInt(27111111115LL));
    EXPECT_EQ(c.text("PadronCalleCont"), "MITRE");
    EXPECT_EQ(c.number("PadronLocCod"), 3);
}

TEST(TaxpayerStore, ReadDeleteAndMissingNumbers)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 4, "CUATRO");
    addTaxpayer(tdb.db(), 6, "SEIS");
    addDeeds(tdb.db(), "S-1", 1, 1, 4);

    int read = PGRABAPADRON_MOD::Read;
    qint16 nro = 4;
    Taxpayer t;
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(read, nro, t));
    EXPECT_EQ(t.PadronNomCont, "CUATRO");
    EXPECT_EQ(t.PadronTipo, 1);

    // A number that is not there (the seek lands on 6) leaves the caller's values.
    nro = 5;
    Taxpayer kept = person("SIN CAMBIO");
    // 5 is not on the roll. Read returns false and the caller's Taxpayer keeps its values, and the
    // CUIT lookup leaves its outputs unchanged in the same way.
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(read, nro, kept));
    EXPECT_EQ(kept.PadronNomCont, "SIN CAMBIO");
    Currency cuit = Currency::fromInt(1);
    QString name = "ANTES";
    EXPECT_FALSE(PTRAECUITPADRON_MOD::Execute(nro, cuit, name));
    EXPECT_EQ(name, "ANTES");
    EXPECT_EQ(cuit, Currency::fromInt(1));

    int update = PGRABAPADRON_MOD::Update;
    record_access::WriteStatus st;
    // Updating an absent number sets notFound.
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(update, nro, kept, &st));
    EXPECT_TRUE(st.notFound);

    // A taxpayer that no deed names leaves the roll.
    EXPECT_TRUE(remove(6).ok());
    EXPECT_EQ(count(tdb.db(), "PADRON"), 1);
    EXPECT_EQ(count(tdb.db(), "PERCABE"), 1);
    nro = 4;
    // Modes 0 and 5 are not store modes, so neither call removes taxpayer 4.
    for (int other : { 0, 5 }) {
        EXPECT_FALSE(PGRABAPADRON_MOD::Execute(other, nro, t));
        EXPECT_EQ(count(tdb.db(), "PADRON"), 1);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(TaxpayerStore, ATaxpayerThatDeedsNameStaysAndTheMessageSaysHowMany)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 2, "DOS");
    addTaxpayer(tdb.db(), 3, "TRES");
    addTaxpayer(tdb.db(), 4, "CUATRO");
    // Deeds of two agents name taxpayer 2, a bis deed among them; one deed names 3.
    // Rectifications copied some of them (deed 20 twice): a copy is no further deed.
    addDeeds(tdb.db(), "S-1", 1, 10, 2);
    addDeeds(tdb.db(), "S-1", 1, 3, 2, 1);
    addDeeds(tdb.db(), "S-10", 1, 4, 2);
    addDeeds(tdb.db(), "S-10 ", 1, 4, 2, 1);
    addDeeds(tdb.db(), "S-1", 20, 1, 3);
    addDeeds(tdb.db(), "S-1", 20, 1, 3, 1);
    addDeeds(tdb.db(), "S-1", 20, 1, 3, 2);
    addDeeds(tdb.db(), "S-1", 30, 1, 0);
    insert(tdb.db(), "PERCABE",
        { { "MaeAgente", "S-1" }, { "PCabEsPro", "A" }, { "PCabEsNro", L(5) },
            { "PCabEsAno", I(2026) }, { "PCabEsBis", I(1) }, { "PCabEsSec", I(0) },
            { "PCabPadNro", I(2) } });
    const struct
    {
        qint16 nro;
        QString message;
    } cases[] = {
        { 2, "El contribuyente figura en 15 escrituras: no se elimina." },
        { 3, "El contribuyente figura en 1 escritura: no se elimina." },
    };
    for (const auto &c : cases) {
        msgs.clear();
        // A refusal sets cancelled without an error, shows a warning with the count in singular or
        // plural, and leaves no transaction open.
        const record_access::WriteStatus st = remove(c.nro);
        EXPECT_FALSE(st.ok());
        EXPECT_TRUE(st.cancelled);
        EXPECT_FALSE(st.error);
        EXPECT_EQ(msgs.texts(), QStringList { c.message });
        ASSERT_FALSE(msgs.shown().isEmpty());
        EXPECT_EQ(msgs.shown().first().icon, messages::Icon::Warning);
        EXPECT_FALSE(tdb.db().inTransaction());
    }
    EXPECT_EQ(count(tdb.db(), "PADRON"), 3);
    EXPECT_EQ(count(tdb.db(), "PERCABE"), 26);

    msgs.clear();
    // mayDelete checks without deleting, and for a refused number it shows the same message as a
    // delete.
    EXPECT_TRUE(PGRABAPADRON_MOD::mayDelete(4));
    EXPECT_FALSE(PGRABAPADRON_MOD::mayDelete(2));
    EXPECT_EQ(msgs.texts(), QStringList { cases[0].message });
    EXPECT_TRUE(remove(4).ok());
    EXPECT_EQ(count(tdb.db(), "PADRON"), 2);
}

TEST(TaxpayerStore, AnotherTaxpayerWithTheSameNumberIsFoundByName)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 0, "CERO");
    addTaxpayer(tdb.db(), 4, "CUATRO  ");
    addTaxpayer(tdb.db(), 6, "SEIS");
    const Currency shared = Currency::fromInt(20111111112LL);
    // All three rows share one CUIT. The cases expect the lowest number other than self: 0 when no
    // self is given, and 4 when self is 0. The name comes back without its trailing blanks.
    const struct
    {
        Currency cuit;
        std::optional<qint16> self;
        QString other;
    } cases[] = {
        { shared, std::nullopt, "CERO" },
        { shared, qint16(0), "CUATRO" },
        { shared, qint16(4), "CERO" },
        { Currency::fromInt(27111111115LL), std::nullopt, "" },
    };
    for (const auto &c : cases) {
        QString name = "ANTES";
        // True in every case. When no other taxpayer has the CUIT, the name is set to empty.
        EXPECT_TRUE(PGRABAPADRON_MOD::otherWithNumber(c.cuit, c.self, name));
        EXPECT_EQ(name, c.other);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(TaxpayerStore, AnUpdateOrDeleteWhoseCommitFailsIsShownAndChangesNothing)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 4, "ANTES");
    // With the disk full, both an update and a delete fail with one message. A later read still
    // returns the old name.
    for (int mode : { int(PGRABAPADRON_MOD::Update), int(PGRABAPADRON_MOD::Delete) }) {
        SCOPED_TRACE(mode);
        msgs.clear();
        qint16 nro = 4;
        Taxpayer t = person("DESPUES");
        {
            disk_faults::FullDisk full;
            EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t));
        }
        EXPECT_EQ(msgs.texts().size(), 1);
        int read = PGRABAPADRON_MOD::Read;
        Taxpayer back;
        ASSERT_TRUE(PGRABAPADRON_MOD::Execute(read, nro, back));
        EXPECT_EQ(back.PadronNomCont, "ANTES");
        EXPECT_FALSE(tdb.db().inTransaction());
    }
}
