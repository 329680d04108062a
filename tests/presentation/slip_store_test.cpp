/*
 * Tests the slip numbers kept on a deed's PERCABE header. PGENERABOLETA_MOD gives a deed its
 * number, PGRABAPAGOBOLETA_MOD stores the payment data against it, and PCHEQUEAPAGOS_MOD reports
 * whether a declaration still has unpaid slips. The SlipStore helpers wrap each Execute with a
 * deed's key fields; generate leaves the number in the boleta member. The tests cover how the next
 * number is chosen, what is left untouched, failed and blocked writes, and two stations numbering
 * at the same time without sharing a number.
 */
#include "presentation/pchequeapagos_mod.h"
#include "presentation/pgeneraboleta_mod.h"
#include "presentation/pgrabapagoboleta_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "two_stations.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace deed_rows;

namespace {

class SlipStore : public ::testing::Test
{
protected:
    void addAgent(const QString &agent, int bolPago)
    {
        insert(tdb.db(), "MAESTRO", { { "MaeAgente", agent }, { "MaeBolPago", I(bolPago) } });
    }
    void addSlip(const Deed &d, int boleta, const Row &extra = {})
    {
        // The extra fields are appended to the slip number, so a test can add payment data or
        // annulment on the same header.
        addHeader(tdb.db(), d, Row { { "PCabBoleta", L(boleta) } } + extra);
    }
    bool generate(const Deed &d)
    {
        return PGENERABOLETA_MOD::Execute(d.agent, d.pro, d.nro, d.ano, d.bis, d.sec, boleta);
    }
    bool pay(const Deed &d, int aLiq, const Date &fPago, int nLiq)
    {
        return PGRABAPAGOBOLETA_MOD::Execute(
            d.agent, d.pro, d.nro, d.ano, d.bis, d.sec, qint16(aLiq), fPago, nLiq);
    }
    qint16 unpaid(const QString &agent, int ano, int mes, int sec)
    {
        // The flag starts at -1, so a 0 or a 1 afterwards shows that Execute set it.
        qint16 flag = -1;
        EXPECT_TRUE(PCHEQUEAPAGOS_MOD::Execute(agent, qint16(ano), qint16(mes), qint16(sec), flag));
        return flag;
    }
    qint64 slipOf(const Deed &d) { return headerField(tdb.db(), d, "PCabBoleta").toInt64(); }

    TestDatabase tdb;
    ScriptedMessages msgs;
    Deed deed;
    qint32 boleta = 0;
};

struct NumberCase
{
    const char *name;
    int bolPago; // the agent's starting counter; -1 for an agent without a MAESTRO row
    QList<QPair<Deed, int>> slips; // slips already standing on other deeds
    int expected;
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name;
}

class NextSlipNumber : public SlipStore, public ::testing::WithParamInterface<NumberCase>
{
};

// The number given is the higher of the agent's MaeBolPago and the agent's highest slip, plus one:
// 500 against 120 gives 501, 10 against 57 gives 58, and with no MAESTRO row a slip of 7 gives 8.
TEST_P(NextSlipNumber, IsStoredOnTheDeedAlone)
{
    const NumberCase &c = GetParam();
    if (c.bolPago >= 0)
        addAgent("S-1", c.bolPago);
    for (const auto &[other, number] : c.slips)
        addSlip(other, number);
    addHeader(tdb.db(), deed, { { "PCabPadNom", "PEREZ" } });
    // The rows of every other deed are captured here so the test can show that only this deed's
    // header was written.
    const QStringList othersBefore = rowsOf(tdb.db(), "PERCABE", "PCabEsNro <> 100");

    ASSERT_TRUE(generate(deed));
    EXPECT_EQ(boleta, c.expected);
    EXPECT_EQ(slipOf(deed), c.expected);
    // Only the number is written: no payment data, no change to the starting counter.
    EXPECT_TRUE(headerField(tdb.db(), deed, "PCabBolFPago").isNull());
    EXPECT_TRUE(headerField(tdb.db(), deed, "PCabBolNLiq").isNull());
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabPadNom").toText(), "PEREZ");
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "PCabEsNro <> 100"), othersBefore);
    if (c.bolPago >= 0) {
        EXPECT_EQ(
            field(tdb.db(), "MAESTRO", "IMAESTRO", { "S-1" }, "MaeBolPago").toInt64(), c.bolPago);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

const Deed Other = Deed {}.withNro(7);

// Slips of other protocols, years, bis values and sequences all count, so the highest, 12, gives
// 13; agents S-2 and S-10 never count for S-1, so 2 gives 3; two versions of one deed both holding
// 40 give 41.
INSTANTIATE_TEST_SUITE_P(Cases, NextSlipNumber,
    ::testing::Values(NumberCase { "firstSlipOfAll", 0, {}, 1 },
        NumberCase { "startingCounterAboveTheHighest", 500, { { Other, 120 } }, 501 },
        NumberCase { "highestAboveTheStartingCounter", 10, { { Other, 57 } }, 58 },
        NumberCase { "agentWithoutMasterRow", -1, { { Other, 7 } }, 8 },
        NumberCase { "everyProtocolYearAndDeclarationCounts", 0,
            { { Other, 3 }, { Deed {}.withNro(8).withBis(1), 4 },
                { Deed { "S-1", "B", 9, 2019 }, 12 }, { Deed {}.withNro(10).withSec(2), 9 } },
            13 },
        NumberCase { "otherAgentsNeverCount", 0,
            { { Deed { "S-2", "A", 7 }, 900 }, { Deed { "S-10", "A", 8 }, 800 }, { Other, 2 } },
            3 },
        NumberCase { "aRectifiedCopyCarriesTheSameNumber", 0,
            { { Other, 40 }, { Other.withSec(1), 40 } }, 41 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SlipStore, ADeedThatHasASlipKeepsItsNumber)
{
    addAgent("S-1", 0);
    // The deed already has slip 42 and a payment date; the higher slip 60 on another deed does not
    // matter.
    addSlip(deed, 42, { { "PCabBolFPago", *Date::fromYmd(2024, 5, 2) } });
    addSlip(Other, 60);
    const QStringList before = snapshot(tdb.db());
    ASSERT_TRUE(generate(deed));
    EXPECT_EQ(boleta, 42);
    // The snapshot is unchanged, so a deed that already has a number is not written to at all.
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(SlipStore, AMissingDeedGetsNoNumberAndNoMessage)
{
    addSlip(Other, 5);
    const QStringList before = snapshot(tdb.db());
    boleta = -1;
    // Neither call finds the deed, so both return false quietly and boleta keeps the -1 set before
    // the call.
    EXPECT_FALSE(generate(deed));
    EXPECT_FALSE(pay(deed, 2024, *Date::fromYmd(2024, 5, 2), 77));
    EXPECT_EQ(boleta, -1);
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(SlipStore, ANumberThatFailedToStoreIsNeitherKeptNorHandedOut)
{
    addHeader(tdb.db(), deed);
    // The trigger makes every update of PERCABE fail, so both the numbering and the payment are
    // forced to fail when they write.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON PERCABE "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    const QStringList before = snapshot(tdb.db());
    boleta = -1;
    EXPECT_FALSE(generate(deed));
    EXPECT_EQ(boleta, -1);
    EXPECT_FALSE(pay(deed, 2024, *Date::fromYmd(2024, 5, 2), 77));
    const QStringList shown = table_rows::forcedFailureShown(tdb.path());
    // Each failed call shows the same error messages once, and nothing stays written or left in an
    // open transaction.
    EXPECT_EQ(msgs.texts(), shown + shown);
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST_F(SlipStore, AStationHoldingTheDatabaseMakesTheOtherWaitNotCollide)
{
    addHeader(tdb.db(), deed);
    addHeader(tdb.db(), Other);
    // The other station is giving number 1 to its deed and has not committed yet.
    auto second = tdb.openSecond();
    // The 100 ms busy timeout makes this station give up while the other one still holds its write
    // transaction, and the failure is shown as error 3260.
    tdb.db().setBusyTimeout(100);
    ASSERT_TRUE(second->beginTrans());
    ASSERT_TRUE(second->execute("UPDATE PERCABE SET PCabBoleta = 1 WHERE PCabEsNro = 7"));
    boleta = -1;
    EXPECT_FALSE(generate(deed));
    EXPECT_EQ(boleta, -1);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith("Error No.  3260")) << msgs.texts()[0].toStdString();
    ASSERT_TRUE(second->commitTrans());

    msgs.clear();
    ASSERT_TRUE(generate(deed));
    // Once the other station commits slip 1, the next number is 2.
    EXPECT_EQ(boleta, 2);
    EXPECT_EQ(slipOf(deed), 2);
}

TEST_F(SlipStore, TwoStationsGeneratingAtOnceNeverShareANumber)
{
    constexpr int perStation = 15;
    addAgent("S-1", 100);
    for (int i = 0; i < 2 * perStation; ++i)
        addHeader(tdb.db(), deed.withNro(i + 1));
    // Each station numbers 15 of the 30 deeds, starting from MaeBolPago 100; allocate is called
    // directly with each station's own database.
    const QList<qint32> all = numbersFromTwoStations(
        tdb, perStation, [](db::Database &station, const deed_store::DeedKey &key) {
            qint32 n = 0;
            db::DbError error;
            return PGENERABOLETA_MOD::allocate(station, key, n, &error)
                    == PGENERABOLETA_MOD::Outcome::Allocated
                ? std::optional(n)
                : std::nullopt;
        });
    QList<qint32> expected, stored;
    for (int n = 1; n <= 2 * perStation; ++n) {
        expected << 100 + n;
        stored << qint32(slipOf(deed.withNro(n)));
    }
    EXPECT_EQ(all, expected);
    std::sort(stored.begin(), stored.end());
    // Sorted, the stored numbers are exactly 101 to 130, so no number was given twice or skipped.
    EXPECT_EQ(stored, expected);
}

TEST_F(SlipStore, PaymentDataAreStoredAndASecondSetReplacesTheFirst)
{
    addSlip(deed, 42);
    addSlip(deed.withSec(1), 42);
    ASSERT_TRUE(pay(deed, 2023, *Date::fromYmd(2024, 5, 2), 77));
    // The second set of payment data replaces the first on the same row and leaves the slip number
    // 42 unchanged.
    ASSERT_TRUE(pay(deed.withSec(0), 2024, *Date::fromYmd(2024, 6, 3), 123456));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabBolFPago").toDate(), *Date::fromYmd(2024, 6, 3));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabBolALiq").toInt64(), 2024);
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabBolNLiq").toInt64(), 123456);
    EXPECT_EQ(slipOf(deed), 42);
    // Another version of the same deed is its own row.
    EXPECT_TRUE(headerField(tdb.db(), deed.withSec(1), "PCabBolFPago").isNull());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(SlipStore, TheUnpaidSlipCheckLooksAtTheDeclarationsDeedsOnly)
{
    // addHeader puts a deed in declaration (its year, 9, its sequence).
    const Date paid = *Date::fromYmd(2024, 9, 20);
    EXPECT_EQ(unpaid("S-1", 2024, 9, 0), 0); // no deeds at all

    addHeader(tdb.db(), deed); // no slip
    addSlip(deed.withNro(101), 5, { { "PCabBolFPago", paid } });
    EXPECT_EQ(unpaid("S-1", 2024, 9, 0), 0);

    // Unpaid slips of another declaration, another agent or another sequence do not count.
    addSlip(Deed {}.withNro(102).withSec(1), 6);
    addSlip(Deed { "S-2", "A", 103 }, 7);
    // This deed has slip 8 unpaid but belongs to month 10, so it is outside the September
    // declaration.
    addHeader(tdb.db(), Deed {}.withNro(104), { { "DecMes", I(10) }, { "PCabBoleta", L(8) } });
    EXPECT_EQ(unpaid("S-1", 2024, 9, 0), 0);
    // The unpaid slip on sequence 1 counts only when sequence 1 is asked for.
    EXPECT_EQ(unpaid("S-1", 2024, 9, 1), 1);

    // An annulled deed with an unpaid slip counts; the empty date is unpaid as Null is.
    addSlip(deed.withNro(105), 9, { { "PCabAnula", "S" }, { "PCabBolFPago", EmptyDate } });
    // The agent is passed as "S-1 " with a trailing blank and still finds S-1's deeds; the
    // annulled deed's empty payment date is enough to set the flag.
    EXPECT_EQ(unpaid("S-1 ", 2024, 9, 0), 1);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace
