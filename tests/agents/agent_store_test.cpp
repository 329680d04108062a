/*
 * Exercises the agent store's Execute in its Insert, Update and Read modes and in modes it does
 * not accept. Each test checks the Agent fields the store hands back and also reads MAESTRO
 * directly, through its IMAESTRO index, for the MaeDia and MaeGrupo columns. Every test builds its
 * own TestDatabase, so no rows carry over from one test to the next. The read helper expects
 * success, while the store helper lets a test pass a WriteStatus to learn why a call failed.
 */
#include "agents/agent_form_logic.h"
#include "agents/pgrabamae_mod.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace samples;
using PGRABAMAE_MOD::Agent;

namespace {

// Passing nullptr as the status means the test only looks at the returned bool.
bool store(int mode, Agent &a, record_access::WriteStatus *st = nullptr)
{
    return PGRABAMAE_MOD::Execute(mode, a, st);
}

// Only the code is set before the call. EXPECT_TRUE records a failure without stopping, so a
// missing agent comes back as a default Agent that carries just its code.
Agent read(const QString &code)
{
    Agent a;
    a.MaeAgente = code;
    EXPECT_TRUE(store(PGRABAMAE_MOD::Read, a));
    return a;
}

struct Stored
{
    qint64 dia;
    QString grupo;
};

// Reads the row by its code outside the store. This lets the tests see MaeDia and MaeGrupo, which
// the store fills in itself on insert.
Stored storedExtras(db::Database &d, const QString &code)
{
    db::TableCursor c(d, "MAESTRO", "IMAESTRO", true);
    EXPECT_TRUE(c.open());
    EXPECT_TRUE(record_access::find(c, { code }));
    return { c.number("MaeDia"), c.text("MaeGrupo") };
}

} // namespace

TEST(AgentStore, DueDayGroupComesFromTheLastDigitOfTheCuitAtCreation)
{
    TestDatabase tdb;
    // The table covers last CUIT digits 0, 2 and 3, which give 8, digits 4 and 6, which give 9,
    // and digits 7 and 9, which give 10. For example, 20111111114 ends in 4 and is expected to be
    // stored with MaeDia 9. MaeGrupo is "RS" in every case.
    const struct
    {
        qint64 cuit;
        int dia;
    } cases[] = { { 20111111112LL, 8 }, { 20111111110LL, 8 }, { 20111111113LL, 8 },
        { 20111111114LL, 9 }, { 20111111116LL, 9 }, { 20111111117LL, 10 }, { 20111111119LL, 10 } };
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets a new code, S-1 up to S-7. A repeated code would be refused as a
        // duplicate.
        const QString code = QStringLiteral("S-%1").arg(++n);
        Agent a = sampleAgent(code, c.cuit);
        ASSERT_TRUE(store(PGRABAMAE_MOD::Insert, a));
        const Stored s = storedExtras(tdb.db(), code);
        EXPECT_EQ(s.dia, c.dia) << c.cuit;
        EXPECT_EQ(s.grupo, "RS");
    }
}

TEST(AgentStore, UpdateRewritesTheRowButKeepsTheDueDayGroup)
{
    TestDatabase tdb;
    Agent a = sampleAgent("S-1", 20111111111LL);
    ASSERT_TRUE(store(PGRABAMAE_MOD::Insert, a));
    // MaeGrupo is spoiled directly so the checks below show that Update writes "RS" back. The new
    // CUIT ends in 9, which at creation would give 10, yet MaeDia must still read 8.
    tdb.db().execute("UPDATE MAESTRO SET MaeGrupo = 'XX'");

    a.MaeCuit = Currency::fromInt(20111111119LL);
    a.MaeNombre = "GOMEZ ANA";
    a.LocCod = 9;
    a.MAEESCBANO = 2015;
    ASSERT_TRUE(store(PGRABAMAE_MOD::Update, a));

    const Stored s = storedExtras(tdb.db(), "S-1");
    EXPECT_EQ(s.dia, 8);
    EXPECT_EQ(s.grupo, "RS");
    const Agent back = read("S-1");
    EXPECT_EQ(back.MaeCuit, Currency::fromInt(20111111119LL));
    EXPECT_EQ(back.MaeNombre, "GOMEZ ANA");
    EXPECT_EQ(back.LocCod, 9);
    EXPECT_EQ(back.MAEESCBANO, 2015);
}

TEST(AgentStore, ReadReturnsEveryFieldAsStoredAndLeavesAMissingAgentAlone)
{
    TestDatabase tdb;
    // The code is stored with trailing blanks, and the name field keeps its own trailing blanks
    // exactly as stored.
    Agent a = sampleAgent("S-7   ", 20111111112LL);
    a.MaeTNom = "LOPEZ  ";
    ASSERT_TRUE(store(PGRABAMAE_MOD::Insert, a));

    Agent back;
    back.MaeAgente = "S-7"; // trailing blanks do not count
    ASSERT_TRUE(store(PGRABAMAE_MOD::Read, back));
    back.MaeAgente = a.MaeAgente;
    EXPECT_EQ(back.MaeTNom, "LOPEZ  ");
    EXPECT_EQ(back.MaeFecIni, a.MaeFecIni);
    EXPECT_EQ(back.MaeEscNro, 100);
    EXPECT_EQ(back.MaeConsAno, 2014);
    EXPECT_EQ(back.MaeMail, a.MaeMail);

    // Reading an absent agent returns false and sets notFound. The caller's Agent keeps every
    // value it had before the call.
    Agent untouched = sampleAgent("S-8", 20111111112LL);
    record_access::WriteStatus st;
    EXPECT_FALSE(store(PGRABAMAE_MOD::Read, untouched, &st));
    EXPECT_TRUE(st.notFound);
    EXPECT_EQ(untouched.MaeNombre, "PEREZ JUAN");
    EXPECT_EQ(untouched.MaeEscNro, 100);
}

TEST(AgentStore, DuplicateInsertChangesNothingAndSaysSo)
{
    TestDatabase tdb;
    Agent a = sampleAgent("S-1", 20111111112LL);
    ASSERT_TRUE(store(PGRABAMAE_MOD::Insert, a));
    // "S-1 " counts as the same key as "S-1". The insert is refused with duplicate set to 1, and
    // the first row keeps its name and its MaeDia of 8, although this CUIT would give 10.
    Agent other = sampleAgent("S-1 ", 20111111117LL);
    other.MaeNombre = "OTRO";
    record_access::WriteStatus st;
    EXPECT_FALSE(store(PGRABAMAE_MOD::Insert, other, &st));
    EXPECT_EQ(st.duplicate, 1);
    EXPECT_EQ(st.message, "Ya existe el registro");
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 1);
    EXPECT_EQ(read("S-1").MaeNombre, "PEREZ JUAN");
    EXPECT_EQ(storedExtras(tdb.db(), "S-1").dia, 8);
}

TEST(AgentStore, OtherModesAndMissingUpdatesChangeNothing)
{
    TestDatabase tdb;
    Agent a = sampleAgent("S-1", 20111111112LL);
    // Modes 0 and 4 are not store modes. Each call returns false and writes no row.
    for (int mode : { 0, 4 }) {
        EXPECT_FALSE(store(mode, a));
        EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
    }
    record_access::WriteStatus st;
    EXPECT_FALSE(store(PGRABAMAE_MOD::Update, a, &st));
    EXPECT_TRUE(st.notFound);
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
}

TEST(AgentStore, ATextTooLongForItsFieldIsRefusedWithTheEngineError)
{
    TestDatabase tdb;
    Agent a = sampleAgent("S-1", 20111111112LL);
    // A 41-character name is refused with the engine's own error number, and no row is left
    // behind.
    a.MaeNombre = QString(41, QLatin1Char('X'));
    record_access::WriteStatus st;
    EXPECT_FALSE(store(PGRABAMAE_MOD::Insert, a, &st));
    EXPECT_EQ(st.error.number, db::ErrFieldTooSmall);
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
}
