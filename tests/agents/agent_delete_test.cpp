/*
 * Checks PBORRAAGENTE_MOD, which deletes one agent's rows from seven tables in a single
 * transaction, reports through message boxes and returns whether it went through. SetUp seeds
 * three agents whose codes share prefixes and whose line and parcel numbers interleave. Each test
 * compares per-table row counts before and after, so the assertions hold only if the deletion
 * reaches the named agent alone. The tests cover a full deletion, an agent with no records, an
 * unknown code, a failure part-way through and a database locked by another connection. They also
 * check measure and describe, which count what a deletion would take and word it as a Spanish
 * sentence.
 */
#include "agents/pborraagente_mod.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace samples;

namespace {

// The seven tables the deletion must empty for the agent. PADRON is left out because the deletion
// keeps the agent's roll row.
const QStringList AgentTables { "CONSTANCIA", "DECLARA", "PERCABE", "PERDETA", "PERPADRON1",
    "PERPADRON", "MAESTRO" };

// The six key fields of one deed version, in a fixed order. Later tests change entry 4 (PCabEsBis)
// and entry 5 (PCabEsSec) by position, so reordering this list breaks them.
Row deedKey(const QString &agent, int nro)
{
    return { { "MaeAgente", agent }, { "PCabEsPro", "A" }, { "PCabEsNro", L(nro) },
        { "PCabEsAno", I(2024) }, { "PCabEsBis", I(0) }, { "PCabEsSec", I(0) } };
}

// One agent with two deeds and rows in every table that the deletion reaches. Line and parcel
// numbers are offset per agent so the agents' rows interleave in the tables' key order.
void addAgentData(db::Database &d, const QString &agent, int offset)
{
    // Seeds one MAESTRO row, 2 declarations, 2 deeds, 2 certificates, 4 operation lines, 2 parcel
    // sets, 4 parcels and 1 PADRON row. With offset 1, line numbers are 3 and 5 against 2 and 4
    // for offset 0.
    insert(d, "MAESTRO", { { "MaeAgente", agent }, { "MaeNombre", "NOTARIO " + agent } });
    insert(d, "DECLARA",
        { { "MaeAgente", agent }, { "DecAno", I(2024) }, { "DecMes", I(5) }, { "DecSec", I(0) } });
    insert(d, "DECLARA",
        { { "MaeAgente", agent }, { "DecAno", I(2024) }, { "DecMes", I(6) }, { "DecSec", I(0) } });
    // Both deed headers point to the 2024/05 declaration; the 2024/06 one has no deeds.
    for (int deed = 1; deed <= 2; ++deed) {
        Row head = deedKey(agent, deed);
        head << QPair<QString, Variant> { "DecAno", I(2024) }
             << QPair<QString, Variant> { "DecMes", I(5) };
        insert(d, "PERCABE", head);
        insert(d, "CONSTANCIA",
            { { "MaeAgente", agent }, { "ConstaAno", I(2024) }, { "ConstaNro", L(deed) },
                { "PCabEsPro", "A" }, { "PCabEsNro", L(deed) }, { "PCabEsAno", I(2024) },
                { "PCabEsBis", I(0) }, { "PCabEsSec", I(0) } });
        for (int line = 1; line <= 2; ++line) {
            Row det = deedKey(agent, deed);
            det << QPair<QString, Variant> { "PDetNro", L(line * 2 + offset) };
            insert(d, "PERDETA", det);
        }
        Row set = deedKey(agent, deed);
        set << QPair<QString, Variant> { "PPadNro", I(deed * 2 + offset) };
        insert(d, "PERPADRON", set);
        for (int lin = 1; lin <= 2; ++lin) {
            Row parcel = deedKey(agent, deed);
            parcel << QPair<QString, Variant> { "PPadNro", I(deed * 2 + offset) }
                   << QPair<QString, Variant> { "PPadLin", I(lin) };
            insert(d, "PERPADRON1", parcel);
        }
    }
    insert(d, "PADRON",
        { { "PadronNro", I(10 + offset) }, { "MaeAgente", agent }, { "PadronNomCont", "X" } });
}

// Per-table row counts for one agent. The defaulted == compares the maps whole, so one assertion
// shows that none of an agent's tables changed.
struct Counts
{
    QMap<QString, int> rows;
    bool operator==(const Counts &) const = default;
};

Counts countsOf(db::Database &d, const QString &agent)
{
    Counts c;
    // PADRON is counted as well, so these snapshots also catch a deletion that reached the roll.
    for (const auto &t : AgentTables + QStringList { "PADRON" })
        c.rows[t] = count(d, t, agent);
    return c;
}

class AgentDeletion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "S-10" begins with "S-1", so the checks on S-10 fail if the deletion matches codes by
        // prefix; "S-0" sits on the other side in key order.
        addAgentData(tdb.db(), "S-1", 0);
        addAgentData(tdb.db(), "S-10", 1);
        addAgentData(tdb.db(), "S-0", 100);
    }
    TestDatabase tdb;
    ScriptedMessages msgs;
};

} // namespace

TEST_F(AgentDeletion, RemovesTheAgentFromAllSevenTablesAndKeepsOthersAndTheRoll)
{
    const Counts s10 = countsOf(tdb.db(), "S-10");
    const Counts s0 = countsOf(tdb.db(), "S-0");
    // 4 = 2 deeds × 2 lines, which confirms the seeding before anything is deleted.
    ASSERT_EQ(countsOf(tdb.db(), "S-1").rows["PERDETA"], 4);

    // The code is passed with a trailing blank, yet every S-1 row must go, so the code is matched
    // without that blank.
    EXPECT_TRUE(PBORRAAGENTE_MOD::Execute("S-1 "));
    EXPECT_EQ(msgs.texts(), QStringList { "Eliminado!" });

    for (const auto &t : AgentTables)
        EXPECT_EQ(count(tdb.db(), t, "S-1"), 0) << t.toStdString();
    // The roll row survives: the count is still the one PADRON row addAgentData inserted.
    EXPECT_EQ(count(tdb.db(), "PADRON", "S-1"), 1);
    EXPECT_EQ(countsOf(tdb.db(), "S-10"), s10);
    EXPECT_EQ(countsOf(tdb.db(), "S-0"), s0);
}

TEST_F(AgentDeletion, AnAgentWithoutRecordsLosesItsRowAndAnUnknownCodeDeletesNothing)
{
    insert(tdb.db(), "MAESTRO", { { "MaeAgente", "S-5" } });
    // S-5 has only its MAESTRO row, and the deletion still succeeds and removes it.
    EXPECT_TRUE(PBORRAAGENTE_MOD::Execute("S-5"));
    EXPECT_EQ(count(tdb.db(), "MAESTRO", "S-5"), 0);

    const Counts before = countsOf(tdb.db(), "S-1");
    // An unknown code returns true and says "Eliminado!" the same way, but no rows of the others
    // change.
    EXPECT_TRUE(PBORRAAGENTE_MOD::Execute("S-99"));
    EXPECT_EQ(countsOf(tdb.db(), "S-1"), before);
    EXPECT_EQ(msgs.texts(), (QStringList { "Eliminado!", "Eliminado!" }));
}

TEST_F(AgentDeletion, AFailureHalfWayLeavesEverythingInPlace)
{
    // The operation lines refuse to go after certificates, declarations and deed headers went.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse_lines BEFORE DELETE ON PERDETA "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    // Snapshot taken after the trigger exists, so the comparison shows that rows already deleted
    // in the failed run came back.
    const Counts before = countsOf(tdb.db(), "S-1");

    EXPECT_FALSE(PBORRAAGENTE_MOD::Execute("S-1"));
    // The engine's own words follow a Spanish sentence that names the file.
    EXPECT_EQ(msgs.texts(),
        QStringList {
            QStringLiteral("Error No.  3000 : Error en la base de datos %1.\nforced failure")
                .arg(tdb.db().filePath()) });
    EXPECT_EQ(countsOf(tdb.db(), "S-1"), before);
    // No transaction is left open, so the failure rolled back rather than leaving work pending.
    EXPECT_FALSE(tdb.db().inTransaction());

    // Once the cause is gone the same deletion goes through.
    ASSERT_TRUE(tdb.db().execute("DROP TRIGGER refuse_lines"));
    msgs.clear();
    EXPECT_TRUE(PBORRAAGENTE_MOD::Execute("S-1"));
    EXPECT_EQ(count(tdb.db(), "MAESTRO", "S-1"), 0);
}

TEST_F(AgentDeletion, ADatabaseHeldByAnotherStationDeletesNothingAndSaysSo)
{
    auto second = tdb.openSecond();
    // The second connection's open transaction is what makes the deletion find the database busy.
    ASSERT_TRUE(second->beginTrans());
    // A short busy timeout makes the deletion give up soon instead of waiting out the other
    // connection.
    tdb.db().setBusyTimeout(100);
    const Counts before = countsOf(tdb.db(), "S-1");

    EXPECT_FALSE(PBORRAAGENTE_MOD::Execute("S-1"));
    ASSERT_EQ(msgs.texts().size(), 1);
    // startsWith, because more text may follow the fixed Spanish sentence.
    EXPECT_TRUE(msgs.texts().first().startsWith(
        QStringLiteral("Error No.  3260 : La base de datos %1 está bloqueada por otro usuario")
            .arg(tdb.db().filePath())))
        << msgs.texts().first().toStdString();

    // Rolling back releases the second connection; S-1's counts must then equal the snapshot.
    second->rollbackTrans();
    EXPECT_EQ(countsOf(tdb.db(), "S-1"), before);
}

TEST_F(AgentDeletion, TheExtentCountsEachDeedOnceItsVersionsApartAndTheirParcels)
{
    // S-1 has deeds 1 and 2 in 2024/05-0; the rectification 2024/05-1 copied deed 1 with its
    // lines, and deed 1 bis 1 is a deed of its own.
    insert(tdb.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(5) }, { "DecSec", I(1) } });
    Row copy = deedKey("S-1", 1);
    // Entry 5 is PCabEsSec, so this is deed 1 as a second version, tied to declaration 2024/05-1.
    copy[5].second = I(1);
    insert(tdb.db(), "PERCABE",
        copy << QPair<QString, Variant> { "DecAno", I(2024) }
             << QPair<QString, Variant> { "DecMes", I(5) }
             << QPair<QString, Variant> { "DecSec", I(1) });
    for (int line : { 2, 4 }) {
        Row det = deedKey("S-1", 1);
        det[5].second = I(1);
        det << QPair<QString, Variant> { "PDetNro", L(line) };
        insert(tdb.db(), "PERDETA", det);
    }
    Row bis = deedKey("S-1", 1);
    // Entry 4 is PCabEsBis. Deed 1 bis 1 is a separate deed, so S-1 has 3 deeds across 4 header
    // rows.
    bis[4].second = I(1);
    insert(tdb.db(), "PERCABE", bis);
    // The copy keeps its own parcel set, with one line.
    Row set = deedKey("S-1", 1);
    set[5].second = I(1);
    insert(tdb.db(), "PERPADRON", set << QPair<QString, Variant> { "PPadNro", I(1) });
    // QList's << appends in place, so set already carries PPadNro 1 here and the parcel row gets
    // both PPadNro and PPadLin. S-1 thus reaches 3 sets and 5 parcels, and 4 + 2 = 6 lines.
    insert(tdb.db(), "PERPADRON1", set << QPair<QString, Variant> { "PPadLin", I(1) });

    const struct
    {
        QString agent;
        QString said;
    } cases[] = {
        { "S-1",
            "Se eliminarán 3 escrituras (4 versiones), 3 declaraciones juradas, 2 constancias, "
            "6 líneas de operaciones y 5 partidas inmobiliarias (3 juegos de partidas)." },
        { "S-10",
            "Se eliminarán 2 escrituras (2 versiones), 2 declaraciones juradas, 2 constancias, "
            "4 líneas de operaciones y 4 partidas inmobiliarias (2 juegos de partidas)." },
        { "S-99",
            "Se eliminarán 0 escrituras, 0 declaraciones juradas, 0 constancias, 0 líneas de "
            "operaciones y 0 partidas inmobiliarias." },
    };
    // For S-99 every count is 0, and the bracketed versions and sets are left out of the sentence.
    for (const auto &c : cases) {
        PBORRAAGENTE_MOD::Extent extent;
        // measure succeeds for an unknown agent too.
        ASSERT_TRUE(PBORRAAGENTE_MOD::measure(c.agent, extent));
        EXPECT_EQ(PBORRAAGENTE_MOD::describe(extent), c.said);
    }
    // The deletion takes every version, with its parcels.
    EXPECT_TRUE(PBORRAAGENTE_MOD::Execute("S-1"));
    // The version copy and the bis deed go along with the originals, and so do their lines and
    // parcels.
    for (const char *table : { "PERCABE", "PERDETA", "PERPADRON", "PERPADRON1" })
        EXPECT_EQ(count(tdb.db(), table, "S-1"), 0) << table;

    // One of each, in the singular; more, in the plural; parcels without their set (rows of an
    // older file) are told without one.
    const struct
    {
        // As the sentences show, the fields are deeds, versions, declarations, certificates,
        // lines, parcels and sets, in that order.
        PBORRAAGENTE_MOD::Extent extent;
        QString said;
    } words[] = {
        { { 1, 1, 1, 1, 1, 1, 1 },
            "Se eliminarán 1 escritura (1 versión), 1 declaración jurada, 1 constancia, 1 línea "
            "de operaciones y 1 partida inmobiliaria (1 juego de partidas)." },
        { { 1, 2, 2, 0, 2, 0, 0 },
            "Se eliminarán 1 escritura (2 versiones), 2 declaraciones juradas, 0 constancias, 2 "
            "líneas de operaciones y 0 partidas inmobiliarias." },
        { { 2, 2, 1, 2, 3, 2, 0 },
            "Se eliminarán 2 escrituras (2 versiones), 1 declaración jurada, 2 constancias, 3 "
            "líneas de operaciones y 2 partidas inmobiliarias." },
        { { 2, 3, 1, 2, 3, 7, 2 },
            "Se eliminarán 2 escrituras (3 versiones), 1 declaración jurada, 2 constancias, 3 "
            "líneas de operaciones y 7 partidas inmobiliarias (2 juegos de partidas)." },
    };
    // Singular or plural is chosen per count. The sets bracket appears only when sets is non-zero,
    // even if there are parcels, as in the third case.
    for (const auto &w : words)
        EXPECT_EQ(PBORRAAGENTE_MOD::describe(w.extent), w.said);
}
