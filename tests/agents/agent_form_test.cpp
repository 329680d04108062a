/*
 * Checks agent_form, the logic behind the agent form. validate reports each failed check as a
 * message, in a fixed order. save validates and then writes a new agent or a modified one, saying
 * "Grabado" only after a successful write. loadForModify fills Values from a stored agent, and
 * postalCodeLeft looks up a locality when the postal code field is left. ScriptedMessages captures
 * the texts shown, and TestDatabase provides the MAESTRO and locality tables. The tests cover
 * per-check bounds, duplicates, an agent deleted in the meantime, a failed commit and locality
 * lookup. They also show that on every failure the form's values are left as entered.
 */
#include "agents/agent_form_logic.h"
#include "support/disk_faults.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace samples;
using agent_form::PostalOutcome;
using agent_form::Values;

namespace {

// A titular whose every test passes.
Values completeAgent(const QString &code = "S-1")
{
    // Postal code, locality name and province are held in Values beside the agent, because the
    // form shows them without storing them in it.
    Values v;
    v.agent = sampleAgent(code);
    v.LocPos = "3000";
    v.LocDes = "SANTA FE";
    v.LocProv = 21;
    return v;
}

QStringList messagesOf(int mode, Values v)
{
    // A local ScriptedMessages captures only this validate call's texts. v is taken by value, so
    // the caller's Values stay unchanged.
    ScriptedMessages msgs;
    agent_form::validate(mode, v);
    return msgs.texts();
}

// Both deed-number years must be 2013 or later. The messages name A and B apart, so a test can
// tell which check fired.
const QString YearA = QStringLiteral("Ingrese Año Escritura A. Debe ser mayor o igual a 2013");
const QString YearB = QStringLiteral("Ingrese Año Escritura B. Debe ser mayor o igual a 2013");

} // namespace

TEST(AgentSave, AllEmptyAgentShowsSeventeenMessagesInOrderAndStoresNothing)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Values v;
    int redisplays = 0;
    EXPECT_FALSE(agent_form::save(agent_form::NewAgent, v, [&] { ++redisplays; }));
    // "Nro de Registro Incorrecto" and "Ingrese Localidad" each appear twice, because two separate
    // checks fail with the same text.
    const QStringList expected {
        "Nro Agente Erróneo!",
        "CUIT Incorrecto",
        "Ingrese Titular ó Adscripto",
        "Ingrese Nombre",
        "Ingrese Nro Registro",
        "Ingrese Letra",
        "Nro de Registro Incorrecto",
        "Nro de Registro Incorrecto",
        "Ingrese Fecha de Inicio",
        "Ingrese Calle",
        "Ingrese Localidad",
        "Ingrese Localidad",
        "Ingrese Nro Teléfono",
        "Ingrese Nro Escritura A",
        YearA,
        "Ingrese Nro Escritura B",
        YearB,
    };
    EXPECT_EQ(msgs.texts(), expected);
    EXPECT_GE(redisplays, 17);
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
}

// Each case starts from a complete agent, changes one thing and lists every message that change
// alone must produce, so the valid ranges can be seen at their edges.
TEST(AgentSave, SingleTestsPassAndFailAtTheirBounds)
{
    TestDatabase tdb;
    const QString regIncorrect = QStringLiteral("Nro de Registro Incorrecto");
    const struct
    {
        const char *what;
        std::function<void(Values &)> change;
        QStringList messages;
    } cases[] = {
        { "complete", [](Values &) {}, {} },
        { "rec 5", [](Values &v) { v.agent.MaeRec = 5; }, {} },
        { "rec 6", [](Values &v) { v.agent.MaeRec = 6; }, { regIncorrect } },
        { "rec 0", [](Values &v) { v.agent.MaeRec = 0; }, { regIncorrect } },
        { "reg negative", [](Values &v) { v.agent.MaeReg = -1; }, { regIncorrect } },
        { "blank name", [](Values &v) { v.agent.MaeNombre = "   "; }, { "Ingrese Nombre" } },
        { "locality without postal code", [](Values &v) { v.LocPos.clear(); },
            { "Ingrese Localidad" } },
        { "adscripto alone", [](Values &v) { v.agent.MaeTit_ads = "A"; },
            { "Ingrese Nombre del Titular", "Ingrese CUIT del Titular",
                "Ingrese Nro Agente del Titular" } },
        { "adscripto complete",
            [](Values &v) {
                // The adscripto flag "A " with a trailing blank still counts as adscripto; here
                // the titular's name, CUIT and code are given, so nothing is shown.
                v.agent.MaeTit_ads = "A ";
                v.agent.MaeTNom = "GOMEZ";
                v.agent.MaeTCuit = Currency::fromInt(20111111112LL);
                v.agent.MaeTAgente = "S-2";
            },
            {} },
        { "year A 2013 number 0",
            [](Values &v) {
                // Number 0 passes when the year is 2013. The number message appears only together
                // with a year below 2013, as in the next case.
                v.agent.MaeEscAno = 2013;
                v.agent.MaeEscNro = 0;
            },
            {} },
        { "year A 2012 number 0",
            [](Values &v) {
                v.agent.MaeEscAno = 2012;
                v.agent.MaeEscNro = 0;
            },
            { "Ingrese Nro Escritura A", YearA } },
        { "year A 2012 number 5",
            [](Values &v) {
                v.agent.MaeEscAno = 2012;
                v.agent.MaeEscNro = 5;
            },
            { YearA } },
        { "year B 2012 number 0", [](Values &v) { v.agent.MAEESCBANO = 2012; },
            { "Ingrese Nro Escritura B", YearB } },
        { "year B 2012 number 5",
            [](Values &v) {
                v.agent.MAEESCBANO = 2012;
                v.agent.MAEESCBNRO = 5;
            },
            { YearB } },
        { "code without the agent prefix", [](Values &v) { v.agent.MaeAgente = "SA123"; },
            { "Nro Agente Erróneo!" } },
        { "S6 code", [](Values &v) { v.agent.MaeAgente = "S6123"; }, {} },
    };
    for (const auto &c : cases) {
        Values v = completeAgent();
        c.change(v);
        EXPECT_EQ(messagesOf(agent_form::NewAgent, v), c.messages) << c.what;
    }
}

TEST(AgentSave, NewAgentIsStoredInUpperCaseWithGrabado)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // The code is typed in lower case; it is stored as "S-123", which the upper-case count query
    // below finds.
    Values v = completeAgent("s-123");
    EXPECT_TRUE(agent_form::save(agent_form::NewAgent, v));
    EXPECT_EQ(msgs.texts(), QStringList { "Grabado" });
    EXPECT_EQ(count(tdb.db(), "MAESTRO", "S-123"), 1);
}

TEST(AgentSave, DuplicateCodeIsToldAndTheFormKeepsItsValues)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Values first = completeAgent("S-1");
    ASSERT_TRUE(agent_form::save(agent_form::NewAgent, first));
    msgs.clear();

    Values second = completeAgent("S-1");
    second.agent.MaeNombre = "OTRO NOMBRE";
    EXPECT_FALSE(agent_form::save(agent_form::NewAgent, second));
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_FALSE(msgs.texts().contains("Grabado"));
    EXPECT_TRUE(
        msgs.texts().first().contains("3022") || msgs.texts().first() == "Ya existe el registro");
    EXPECT_EQ(second.agent.MaeNombre, "OTRO NOMBRE");
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 1);
}

TEST(AgentSave, ModifyOfAnAgentDeletedMeanwhileIsToldAndNothingIsWritten)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Values v = completeAgent("S-1");
    ASSERT_TRUE(agent_form::save(agent_form::NewAgent, v));
    // The agent is deleted behind the form's back, so the modify finds no row to update.
    tdb.db().execute("DELETE FROM MAESTRO");
    msgs.clear();

    v.agent.MaeNombre = "CAMBIADO";
    EXPECT_FALSE(agent_form::save(agent_form::ModifyAgent, v));
    EXPECT_EQ(msgs.texts(), QStringList { agent_form::GoneMessage });
    EXPECT_EQ(v.agent.MaeNombre, "CAMBIADO");
    // Zero rows afterwards: the modify did not re-insert the missing agent.
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
}

TEST(AgentSave, ModifyWhoseCommitFailsIsShownAndNeverGrabado)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Values v = completeAgent("S-1");
    ASSERT_TRUE(agent_form::save(agent_form::NewAgent, v));
    msgs.clear();

    v.agent.MaeNombre = "CAMBIADO";
    {
        // The disk counts as full only inside this scope, so the loadForModify that follows can
        // read again.
        disk_faults::FullDisk full;
        EXPECT_FALSE(agent_form::save(agent_form::ModifyAgent, v));
    }
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_NE(msgs.texts()[0], agent_form::SavedMessage);
    EXPECT_EQ(v.agent.MaeNombre, "CAMBIADO");
    Values stored;
    ASSERT_TRUE(agent_form::loadForModify("S-1", stored));
    // The stored name is still sampleAgent's, so the failed commit wrote nothing.
    EXPECT_EQ(stored.agent.MaeNombre, "PEREZ JUAN");
}

TEST(AgentSave, ModifyKeepsTheStoredLocalityAndTheDueDayGroup)
{
    TestDatabase tdb;
    addLocality(tdb.db(), 5, "3000", "SANTA FE", 21);
    addLocality(tdb.db(), 9, "13000", "OTRA", 4); // its postal code contains "3000"
    ScriptedMessages msgs;
    Values created = completeAgent("S-1");
    created.agent.MaeCuit = Currency::fromInt(20111111111LL);
    ASSERT_TRUE(agent_form::save(agent_form::NewAgent, created));

    Values v;
    ASSERT_TRUE(agent_form::loadForModify("S-1", v));
    // The locality is found by its stored code 5, not by matching postal text, since "13000" also
    // contains "3000".
    EXPECT_EQ(v.agent.LocCod, 5);
    EXPECT_EQ(v.LocPos, "3000");
    EXPECT_EQ(v.LocDes, "SANTA FE");
    EXPECT_EQ(v.LocProv, 21);

    // Leaving the postal code unchanged looks nothing up.
    EXPECT_EQ(agent_form::postalCodeLeft(v, "3000"), PostalOutcome::Unchanged);
    EXPECT_EQ(v.agent.LocCod, 5);

    // The CUIT's last digit goes from 1 to 9. The save keeps that change, and the test expects
    // MaeDia to read 8 after it.
    v.agent.MaeCuit = Currency::fromInt(20111111119LL);
    ASSERT_TRUE(agent_form::save(agent_form::ModifyAgent, v));
    Values back;
    ASSERT_TRUE(agent_form::loadForModify("S-1", back));
    EXPECT_EQ(back.agent.LocCod, 5);
    EXPECT_EQ(back.agent.MaeCuit, Currency::fromInt(20111111119LL));

    db::TableCursor c(tdb.db(), "MAESTRO", "IMAESTRO", true);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::find(c, { "S-1" }));
    EXPECT_EQ(c.number("MaeDia"), 8);
}

TEST(AgentSave, StoredLocalityThatNoLongerExistsIsNotReplacedByAGuess)
{
    TestDatabase tdb;
    addLocality(tdb.db(), 9, "13000", "OTRA");
    ScriptedMessages msgs;
    Values created = completeAgent("S-1");
    // Code 4 is stored, but no locality 4 exists; only locality 9 does.
    created.agent.LocCod = 4;
    ASSERT_TRUE(agent_form::save(agent_form::NewAgent, created));

    Values v;
    ASSERT_TRUE(agent_form::loadForModify("S-1", v));
    EXPECT_EQ(v.agent.LocCod, 4);
    // Postal code and name stay empty, and the form does not fill them from locality 9.
    EXPECT_TRUE(v.LocPos.isEmpty());
    EXPECT_TRUE(v.LocDes.isEmpty());
    msgs.clear();
    EXPECT_FALSE(agent_form::save(agent_form::ModifyAgent, v));
    // The blank locality then blocks the save with the same message as an empty form.
    EXPECT_EQ(msgs.texts(), QStringList { "Ingrese Localidad" });
}

TEST(AgentSave, LoadingAMissingAgentLeavesTheValues)
{
    TestDatabase tdb;
    Values v = completeAgent("S-9");
    // A failed load leaves every value the caller had.
    EXPECT_FALSE(agent_form::loadForModify("S-9", v));
    EXPECT_EQ(v.agent.MaeNombre, "PEREZ JUAN");
}

TEST(AgentSave, ChangedPostalCodeFindsItsLocality)
{
    TestDatabase tdb;
    addLocality(tdb.db(), 5, "3000", "SANTA FE", 21);
    addLocality(tdb.db(), 9, "13000", "OTRA", 4);
    Values v = completeAgent();

    v.LocPos = "13000";
    // The second argument is the field's previous text. The new text "13000" picks locality 9
    // exactly and fills the name and province from it.
    EXPECT_EQ(agent_form::postalCodeLeft(v, "3000"), PostalOutcome::Found);
    EXPECT_EQ(v.agent.LocCod, 9);
    EXPECT_EQ(v.LocDes, "OTRA");
    EXPECT_EQ(v.LocProv, 4);

    v.LocPos = "777";
    // When no locality matches, the code chosen before is kept.
    EXPECT_EQ(agent_form::postalCodeLeft(v, "13000"), PostalOutcome::NotFound);
    EXPECT_EQ(v.agent.LocCod, 9);

    v.LocPos = "  ";
    // A blank code counts as Unchanged, so no lookup runs and nothing is cleared.
    EXPECT_EQ(agent_form::postalCodeLeft(v, "777"), PostalOutcome::Unchanged);
    EXPECT_EQ(v.agent.LocCod, 9);
}
