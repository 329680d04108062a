/*
 * Checks two reference lookups against rows written straight into the test database. The due-date
 * lookup finds the agent's group in MAESTRO, then the VENAGENTE row of that year, month and group.
 * The nomenclator lookup copies the OPERA row of an operation code into an OperaValues. Each test
 * builds its rows with the helpers at the top, calls Execute, and compares the output argument and
 * the messages ScriptedMessages caught. The last test also checks which year's three columns
 * valuesInForce picks for a deed date.
 */
#include "reference/ptraenomencla_mod.h"
#include "reference/ptraevenc_mod.h"
#include "reference_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace reference_test;
using PTRAENOMENCLA_MOD::OperaValues;

namespace {

// The group goes in MaeDia, the column the due-date lookup matches against VenDia.
void addAgent(const QString &code, int group)
{
    insert("MAESTRO",
        { { "MaeAgente", code }, { "MaeNombre", "ESCRIBANIA" }, { "MaeDia", I(group) } });
}

// A Date argument resolves to reference_test::addDueDate instead, an exact match, so this overload
// is reached only with a Variant such as Variant::null().
void addDueDate(int year, int month, int group, const Variant &due)
{
    insert("VENAGENTE",
        { { "VenAno", I(year) }, { "VenMes", I(month) }, { "VenDia", I(group) },
            { "VenFecha", due }, { "VenDesc", "VTO" } });
}

// Dereferences the parsed value unchecked, so every literal passed here must be a valid amount.
Currency c(const char *text)
{
    return *Currency::fromText(text);
}

// A row whose every value differs, so a value read from the wrong column shows.
OperaValues fullRow()
{
    OperaValues v;
    v.OperaAlic = c("0.01");
    v.OperaBaseImp = c("90");
    v.OperaCalculo = "VALOR X ALICUOTA";
    v.OperaConcepto = "COMPRAVENTA";
    v.OperaDescrip = "COMPRAVENTA DE INMUEBLES";
    v.OperaImpFijo = c("1.5");
    v.OperaMinimo = c("10");
    v.OperaNorma1 = "ART. 1";
    v.OperaNorma2 = "ART. 2";
    v.OperaTipo = 1;
    v.OperaAlic2015 = c("0.015");
    v.OperaFijo2015 = c("2.5");
    v.OperaMin2015 = c("15");
    v.OperaAlic2016 = c("0.016");
    v.OperaFijo2016 = c("3.5");
    v.OperaMin2016 = c("16");
    v.OperaAlic2017 = c("0.017");
    v.OperaFijo2017 = c("4.5");
    v.OperaMin2017 = c("17");
    v.OperaInmue = 1;
    return v;
}

// Writes each OperaValues field to the OPERA column of the same name, integers through I(), so a
// row read back can be compared with the struct as a whole.
void addOperation(int code, const OperaValues &v)
{
    insert("OPERA",
        { { "OperaNro", I(code) }, { "OperaAlic", v.OperaAlic }, { "OperaBaseImp", v.OperaBaseImp },
            { "OperaCalculo", v.OperaCalculo }, { "OperaConcepto", v.OperaConcepto },
            { "OperaDescrip", v.OperaDescrip }, { "OperaImpFijo", v.OperaImpFijo },
            { "OperaMinimo", v.OperaMinimo }, { "OperaNorma1", v.OperaNorma1 },
            { "OperaNorma2", v.OperaNorma2 }, { "OperaTipo", I(v.OperaTipo) },
            { "OperaAlic2015", v.OperaAlic2015 }, { "OperaFijo2015", v.OperaFijo2015 },
            { "OperaMin2015", v.OperaMin2015 }, { "OperaAlic2016", v.OperaAlic2016 },
            { "OperaFijo2016", v.OperaFijo2016 }, { "OperaMin2016", v.OperaMin2016 },
            { "OperaAlic2017", v.OperaAlic2017 }, { "OperaFijo2017", v.OperaFijo2017 },
            { "OperaMin2017", v.OperaMin2017 }, { "OperaInmue", I(v.OperaInmue) } });
}

// What a caller had in its variables before the call.
OperaValues callersValues()
{
    // None of these equal the fullRow values, so a lookup that leaves the caller's variables alone
    // is told apart from one that copies a row.
    OperaValues v;
    v.OperaDescrip = "TIPEADA POR EL AGENTE";
    v.OperaAlic = c("0.02");
    v.OperaImpFijo = c("200");
    v.OperaMinimo = c("5");
    v.OperaTipo = 3;
    return v;
}

} // namespace

TEST(DueDateLookup, FindsTheDateOfThePeriodForTheAgentsGroup)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addAgent("S-1", 9);
    // Groups 8 and 10 flank the agent's group 9 with other dates, so picking a neighbouring row
    // gives a wrong date.
    addDueDate(2017, 3, 8, day(2017, 4, 8));
    addDueDate(2017, 3, 9, day(2017, 4, 10));
    addDueDate(2017, 3, 10, day(2017, 4, 11));
    Date due = EmptyDate;
    // The code carries trailing blanks and still finds the agent stored as "S-1".
    EXPECT_TRUE(PTRAEVENC_MOD::Execute("S-1  ", 2017, 3, due));
    EXPECT_EQ(due, day(2017, 4, 10));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(DueDateLookup, MissingDataIsToldAndGivesTheEmptyDate)
{
    struct Case
    {
        const char *what;
        QString agent;
        qint16 year;
        qint16 month;
        QString message;
    };
    // For S-9 in group 9, each case fails on a different row: 2017/3 has rows only for groups 8
    // and 10, month 3 has a group-9 row only in 2016, and 2017/4 has one whose date is Null. S-404
    // has no MAESTRO row and S-0 has group 0, which give the other text.
    const Case cases[] = {
        { "no row for the agent's group", "S-9", 2017, 3, "No encuentra Fecha Vencimiento!" },
        { "the month in another year only", "S-9", 2018, 3, "No encuentra Fecha Vencimiento!" },
        { "a Null due date", "S-9", 2017, 4, "No encuentra Fecha Vencimiento!" },
        { "an agent not in the roll", "S-404", 2017, 3, "Agente sin Fecha Vencimiento!" },
        { "an agent without a group", "S-0", 2017, 3, "Agente sin Fecha Vencimiento!" },
    };
    TestDatabase tdb;
    addAgent("S-9", 9);
    addAgent("S-0", 0);
    addDueDate(2017, 3, 8, day(2017, 4, 8));
    addDueDate(2017, 3, 10, day(2017, 4, 11));
    addDueDate(2016, 3, 9, day(2016, 4, 11));
    addDueDate(2017, 4, 9, Variant::null());
    addDueDate(2017, 4, 10, day(2017, 5, 11));
    for (const Case &c : cases) {
        // A fresh ScriptedMessages each case, so texts() holds only the message of this call.
        ScriptedMessages msgs;
        // Preset to a real date so the check below proves a failure clears it rather than leaving
        // it as it was.
        Date due = day(2000, 1, 1);
        EXPECT_FALSE(PTRAEVENC_MOD::Execute(c.agent, c.year, c.month, due)) << c.what;
        EXPECT_TRUE(due.isEmpty()) << c.what;
        EXPECT_EQ(msgs.texts(), QStringList { c.message }) << c.what;
        EXPECT_EQ(msgs.shown().value(0).icon, messages::Icon::Information);
    }
}

TEST(NomenclatorLookup, AFoundCodeGivesEveryValueOfItsRow)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addOperation(100, fullRow());
    // Only the concept is set; every other column of row 101 stays Null.
    insert("OPERA", { { "OperaNro", I(101) }, { "OperaConcepto", "SIN VALORES" } });
    OperaValues v = callersValues();
    // Code 100 overwrites every field callersValues had set, the description and type included.
    EXPECT_TRUE(PTRAENOMENCLA_MOD::Execute(100, v));
    EXPECT_EQ(v, fullRow());
    v = callersValues();
    EXPECT_TRUE(PTRAENOMENCLA_MOD::Execute(101, v));
    // A default OperaValues with only the concept set: equality shows each Null column came back
    // as the default value, not as the caller's.
    OperaValues nulls;
    nulls.OperaConcepto = "SIN VALORES";
    EXPECT_EQ(v, nulls) << "Null columns read as 0 and the empty text";
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(NomenclatorLookup, TypedOperationAndMissingCodesKeepTheCallersValues)
{
    struct Case
    {
        const char *what;
        qint16 code;
        bool with9999;
        bool found;
    };
    // Code 9999 found returns true yet keeps the caller's values; any other missing code returns
    // false, whether it lies between, above or below the stored codes.
    const Case cases[] = {
        { "9999 present", 9999, true, true },
        { "9999 absent", 9999, false, false },
        { "between two stored codes", 150, true, false },
        { "above the highest code", 9998, false, false },
        { "below the lowest code", -4, false, false },
    };
    TestDatabase tdb;
    addOperation(100, fullRow());
    addOperation(200, fullRow());
    for (const Case &c : cases) {
        ScriptedMessages msgs;
        // Each case starts without a 9999 row, so only the cases with with9999 see one.
        ASSERT_TRUE(tdb.db().execute("DELETE FROM OPERA WHERE OperaNro = 9999"));
        if (c.with9999)
            addOperation(9999, fullRow());
        OperaValues v = callersValues();
        EXPECT_EQ(PTRAENOMENCLA_MOD::Execute(c.code, v), c.found) << c.what;
        EXPECT_EQ(v, callersValues()) << c.what;
        EXPECT_TRUE(msgs.texts().isEmpty()) << c.what;
    }
    // With OPERA empty, even code 100, found above, is not found.
    ASSERT_TRUE(tdb.db().execute("DELETE FROM OPERA"));
    OperaValues v = callersValues();
    EXPECT_FALSE(PTRAENOMENCLA_MOD::Execute(100, v));
    EXPECT_EQ(v, callersValues());
}

TEST(NomenclatorLookup, EachDeedDateTakesTheColumnsOfItsYear)
{
    using PTRAENOMENCLA_MOD::PeriodValues;
    struct Case
    {
        Date deed;
        PeriodValues expected;
    };
    // Each triple holds rate, fixed and minimum as fullRow sets them: base from OperaAlic,
    // OperaImpFijo and OperaMinimo, then one triple per year.
    const PeriodValues base { c("0.01"), c("1.5"), c("10") };
    const PeriodValues y2015 { c("0.015"), c("2.5"), c("15") };
    const PeriodValues y2016 { c("0.016"), c("3.5"), c("16") };
    const PeriodValues y2017 { c("0.017"), c("4.5"), c("17") };
    // Deeds up to 2014-12-31 take the base columns, 2015 and 2016 their own, and 2017 and any
    // later year the 2017 columns. The last case, 2014-12-31 plus 0.99 of a day, shows a time of
    // day does not move a deed into 2015.
    const Case cases[] = {
        { day(2010, 6, 1), base },
        { day(2014, 12, 31), base },
        { day(2015, 1, 1), y2015 },
        { day(2015, 12, 31), y2015 },
        { day(2016, 1, 1), y2016 },
        { day(2016, 12, 31), y2016 },
        { day(2017, 1, 1), y2017 },
        { day(2026, 12, 14), y2017 },
        { Date(day(2014, 12, 31).dayNumber() + 0.99), base },
    };
    TestDatabase tdb;
    addOperation(100, fullRow());
    OperaValues v;
    // valuesInForce works on the values this lookup filled in, so the row is read once for all
    // cases.
    ASSERT_TRUE(PTRAENOMENCLA_MOD::Execute(100, v));
    for (const Case &cs : cases)
        EXPECT_EQ(PTRAENOMENCLA_MOD::valuesInForce(v, cs.deed), cs.expected)
            << cs.deed.toIso().toStdString();
}
