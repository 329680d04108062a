/*
 * Tests the deed-number routines: proposing an agent's next deed number, or the next bis of the
 * highest number, and checking whether a key or a number is already taken. A parameterised table
 * seeds MAESTRO with the agent's starting numbers and PERCABE with stored headers, then compares
 * the proposed number. The remaining fixture covers agents with padding blanks, bis mode, a
 * missing table, exact-key lookup, and use of a number by another month's declaration.
 */
#include "deeds/pchequeanroescritura_mod.h"
#include "deeds/ptraeultnroescritura_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

// Key parts of one seeded header. The agent and the bis keep the Deed defaults.
struct Stored
{
    const char *pro;
    int nro;
    int ano;
    int sec;
};

struct NumberingCase
{
    const char *name;
    // escAno/escNro seed protocol A's start and escBAno/escBNro protocol B's. A start counts only
    // when its year equals the asked year.
    int escAno, escNro, escBAno, escBNro; // the agent's starting numbers
    QList<Stored> deeds;
    const char *askPro;
    int askYear;
    int askSec;
    int expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const NumberingCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeedNumbering : public ::testing::TestWithParam<NumberingCase>
{
protected:
    TestDatabase tdb;
    ScriptedMessages msgs;
};

TEST_P(DeedNumbering, ProposesTheNextNumberOfTheProtocolAndYearInEverySequence)
{
    // Expected is one more than the larger of the matching start and the highest stored number of
    // that agent, protocol and year, in any sequence. For example, start 10 against deeds 12 and
    // 15 gives 16, and start 20 gives 21.
    const NumberingCase &c = GetParam();
    insert(tdb.db(), "MAESTRO",
        { { "MaeAgente", "S-1" }, { "MaeEscAno", I(c.escAno) }, { "MaeEscNro", L(c.escNro) },
            { "MAEESCBANO", I(c.escBAno) }, { "MAEESCBNRO", L(c.escBNro) } });
    for (const Stored &s : c.deeds) {
        Deed d;
        d.pro = s.pro;
        d.nro = s.nro;
        d.ano = qint16(s.ano);
        d.sec = qint16(s.sec);
        addHeader(tdb.db(), d);
    }
    // Another agent's higher numbers never count.
    Deed other;
    other.agent = "S-2";
    other.nro = 9000;
    // Number 9000 belongs to agent S-2. Had it counted, every case would propose 9001.
    addHeader(tdb.db(), other);

    qint16 ano = 0;
    qint32 nro = 0;
    // The bis is set to 7 so the check below can see that normal mode (mode argument 0) never
    // writes it.
    qint16 bis = 7;
    EXPECT_TRUE(PTRAEULTNROESCRITURA_MOD::Execute(
        "S-1", qint16(c.askYear), c.askPro, ano, nro, 0, bis, qint16(c.askSec)));
    EXPECT_EQ(nro, c.expected);
    EXPECT_EQ(ano, c.askYear);
    EXPECT_EQ(bis, 7) << "normal mode leaves the bis number";
    EXPECT_TRUE(msgs.texts().isEmpty());
}

const QList<Stored> twelveAndFifteen { { "A", 12, 2024, 0 }, { "A", 15, 2024, 0 } };

// Case "aRectificationsNumbersCountInTheOriginal" stores 30 in sequence 0 and 31 and 12 in
// sequence 1. Asking in sequence 0 still gives 32.
INSTANTIATE_TEST_SUITE_P(Cases, DeedNumbering,
    ::testing::Values(NumberingCase { "noDeedsStartOfA", 2024, 1500, 0, 0, {}, "A", 2024, 0, 1501 },
        NumberingCase { "noDeedsBHasItsOwnSeries", 2024, 1500, 0, 0, {}, "B", 2024, 0, 1 },
        NumberingCase { "bStartOfItsYear", 2024, 1500, 2024, 40, {}, "B", 2024, 0, 41 },
        NumberingCase { "deedsAboveTheStart", 2024, 10, 0, 0, twelveAndFifteen, "A", 2024, 0, 16 },
        NumberingCase { "startAboveTheDeeds", 2024, 20, 0, 0, twelveAndFifteen, "A", 2024, 0, 21 },
        NumberingCase { "startOfAnotherYearIgnored", 2023, 1500, 0, 0, {}, "A", 2024, 0, 1 },
        NumberingCase {
            "deedsOfAnotherYearIgnored", 0, 0, 0, 0, { { "A", 80, 2023, 0 } }, "A", 2024, 0, 1 },
        // A number is the agent's in every declaration and sequence: a later month's declaration
        // continues after a rectification's numbers, and a rectification after its original's.
        NumberingCase {
            "anotherSequencesNumbersCount", 0, 0, 0, 0, twelveAndFifteen, "A", 2024, 1, 16 },
        NumberingCase { "theStartAboveAnotherSequencesNumbers", 2024, 20, 0, 0, twelveAndFifteen,
            "A", 2024, 1, 21 },
        NumberingCase { "aRectificationsNumbersCountInTheOriginal", 0, 0, 0, 0,
            { { "A", 30, 2024, 0 }, { "A", 31, 2024, 1 }, { "A", 12, 2024, 1 } }, "A", 2024, 0,
            32 },
        NumberingCase {
            "protocolBDeedsDoNotNumberA", 0, 0, 0, 0, { { "B", 50, 2024, 0 } }, "A", 2024, 0, 1 }),
    [](const auto &info) { return std::string(info.param.name); });

class DeedNumberingMisc : public ::testing::Test
{
protected:
    TestDatabase tdb;
    ScriptedMessages msgs;
};

TEST_F(DeedNumberingMisc, AnAgentCodeWithTrailingBlanksIsTheSameAgent)
{
    insert(tdb.db(), "MAESTRO",
        { { "MaeAgente", "S-1  " }, { "MaeEscAno", I(2024) }, { "MaeEscNro", L(7) } });
    Deed d;
    d.agent = "S-1   ";
    d.nro = 3;
    addHeader(tdb.db(), d);
    qint16 ano = 0, bis = 0;
    qint32 nro = 0;
    // The stored agent and deed carry trailing blanks and the protocol is asked as "A ". All
    // match, so start 7 against deed 3 gives 8.
    ASSERT_TRUE(PTRAEULTNROESCRITURA_MOD::Execute("S-1", 2024, "A ", ano, nro, 0, bis, 0));
    EXPECT_EQ(nro, 8);
}

TEST_F(DeedNumberingMisc, BisModeGivesTheNextBisOfTheHighestNumberInEverySequence)
{
    addHeader(tdb.db(), Deed {}.withNro(40));
    addHeader(tdb.db(), Deed {}.withNro(41).withBis(1));
    addHeader(tdb.db(), Deed {}.withNro(41).withBis(3).withSec(1));
    addHeader(tdb.db(), Deed {}.withNro(41).withBis(2));
    // In bis mode the highest number is 41. Its highest bis, 3, is in sequence 1, so every asked
    // sequence gets 41 bis 4. The number 5 passed in is overwritten.
    for (int sec : { 0, 1, 3 }) {
        qint16 ano = 0, bis = 9;
        qint32 nro = 5;
        ASSERT_TRUE(
            PTRAEULTNROESCRITURA_MOD::Execute("S-1", 2024, "A", ano, nro, 1, bis, qint16(sec)));
        EXPECT_EQ(nro, 41) << sec;
        EXPECT_EQ(bis, 4) << sec;
    }

    // No deed of that protocol: the number stays and the bis is 1.
    qint16 ano = 0, bis = 9;
    qint32 nro = 5;
    // Protocol B has no deed, so the number passed in is kept and the bis becomes 1.
    ASSERT_TRUE(PTRAEULTNROESCRITURA_MOD::Execute("S-1", 2024, "B", ano, nro, 1, bis, 0));
    EXPECT_EQ(nro, 5);
    EXPECT_EQ(bis, 1);
}

TEST_F(DeedNumberingMisc, AnUnreadableTableIsShownAndLeavesTheResults)
{
    ASSERT_TRUE(tdb.db().execute("DROP TABLE PERCABE"));
    // The schema is invalidated so the layer does not work from a cached view of the dropped
    // table.
    tdb.db().invalidateSchema();
    qint16 ano = 3, bis = 0;
    qint32 nro = 4;
    // The failed read returns false, leaves the number and year as passed, and shows exactly one
    // error.
    EXPECT_FALSE(PTRAEULTNROESCRITURA_MOD::Execute("S-1", 2024, "A", ano, nro, 0, bis, 0));
    EXPECT_EQ(nro, 4);
    EXPECT_EQ(ano, 3);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith("Error No.")) << msgs.texts()[0].toStdString();
}

TEST_F(DeedNumberingMisc, TheExistenceCheckAnswersOnlyForTheExactKey)
{
    addHeader(tdb.db(), Deed {}.withNro(100).withBis(1).withSec(1));
    struct Probe
    {
        QString agent, pro;
        int ano, nro, bis, sec;
        int found;
    };
    // found is 1 only for the exact stored key. Trailing blanks are ignored, but "S-10" is another
    // agent, not a match on the prefix "S-1".
    const QList<Probe> probes {
        { "S-1", "A", 2024, 100, 1, 1, 1 },
        { "S-1 ", "A ", 2024, 100, 1, 1, 1 },
        { "S-1", "A", 2024, 100, 0, 1, 0 },
        { "S-1", "A", 2024, 100, 2, 1, 0 },
        { "S-1", "A", 2024, 100, 1, 0, 0 },
        { "S-1", "B", 2024, 100, 1, 1, 0 },
        { "S-1", "A", 2023, 100, 1, 1, 0 },
        { "S-1", "A", 2024, 101, 1, 1, 0 },
        { "S-10", "A", 2024, 100, 1, 1, 0 },
    };
    for (const Probe &p : probes) {
        // found starts at 9 so the check sees it written as 0 or 1 in every probe.
        qint16 found = 9;
        EXPECT_TRUE(PCHEQUEANROESCRITURA_MOD::Execute(
            p.agent, p.pro, qint16(p.ano), p.nro, qint16(p.bis), qint16(p.sec), found));
        EXPECT_EQ(found, p.found) << p.agent.toStdString() << " " << p.pro.toStdString() << " "
                                  << p.ano << " " << p.nro << " " << p.bis << " " << p.sec;
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(DeedNumberingMisc, ANumberIsTakenOnlyByADeedOfAnotherMonthsDeclaration)
{
    // September's deed 100 bis 1 in its rectification; October's deed 200.
    addHeader(tdb.db(), Deed {}.withNro(100).withBis(1).withSec(1));
    addHeader(tdb.db(), Deed {}.withNro(200), { { "DecMes", I(10) } });
    struct Probe
    {
        QString agent, pro;
        int nro, bis, decMes;
        QString refusal;
    };
    const QString taken = "Ya existe Nro de Escritura en otra Declaración!. Periodo ";
    // A number is refused only when another month's declaration holds the same agent, protocol,
    // number and bis. 100 bis 1 is free in September but taken in October, named by its period
    // 2024/09-1. 200 bis 1, protocol B, agent S-2 and number 201 are all free.
    const QList<Probe> probes {
        // The versions of one deed in the month's sequences are that deed.
        { "S-1", "A", 100, 1, 9, "" },
        { "S-1", "A", 100, 1, 10, taken + "2024/09-1" },
        { "S-1 ", "A ", 200, 0, 9, taken + "2024/10-0" },
        { "S-1", "A", 200, 1, 9, "" },
        { "S-1", "B", 200, 0, 9, "" },
        { "S-2", "A", 200, 0, 9, "" },
        { "S-1", "A", 201, 0, 9, "" },
    };
    for (const Probe &p : probes) {
        // The refusal starts as "(kept)" so each probe shows that it is always written, as empty
        // text when the number is free.
        QString refusal = "(kept)";
        EXPECT_TRUE(PCHEQUEANROESCRITURA_MOD::usedElsewhere(
            p.agent, p.pro, 2024, p.nro, qint16(p.bis), 2024, qint16(p.decMes), refusal));
        EXPECT_EQ(refusal, p.refusal)
            << p.pro.toStdString() << p.nro << "/" << p.bis << " in " << p.decMes;
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace
