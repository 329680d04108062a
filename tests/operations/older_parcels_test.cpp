// Parcels and the lines on them as older or hand-made files hold them: lines stored before the
// count of grantors was kept, parcel lines numbered 0.
#include "operations/deed_parcels.h"
#include "operations_fixture.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace operations_test;
using deed_parcels::StoreResult;
using deed_rows::I;
using deed_rows::insert;
using deed_rows::L;
using deed_rows::Row;

namespace {

const Date DeedDate = D(2026, 11, 10);

class OlderParcels : public ::testing::Test
{
protected:
    // Built field for field from the row helper's deed, so rows inserted through deed_rows and
    // reads through deed_parcels address the same deed.
    static operations::DeedKey keyOf(const deed_rows::Deed &d)
    {
        return { d.agent, d.ano, d.bis, d.nro, d.pro, d.sec };
    }
    // The deed's set 1 recorded for the code with the total of its lines (number, amount).
    void addParcels(const deed_rows::Deed &d, qint16 code,
        std::initializer_list<std::pair<int, const char *>> lines)
    {
        Currency total;
        for (const auto &[lin, amount] : lines) {
            insert(tdb.db(), "PERPADRON1",
                d.key()
                    + Row { { "PPadNro", I(1) }, { "PPadLin", I(qint16(lin)) },
                        { "PPadImporte", C(amount) }, { "PPadTInmue", "U" } });
            total += C(amount);
        }
        insert(tdb.db(), "PERPADRON",
            d.key()
                + Row { { "PPadNro", I(1) }, { "PPadOperaNro", I(code) }, { "PPadTotal", total } });
    }
    // Line 1 of the deed, perceived, standing on the parcels' total.
    void addStandingLine(const deed_rows::Deed &d, qint16 code, const char *valuation,
        const char *tax, int grantors = 0)
    {
        // Inserted as a raw row, so PDetOtorga can hold 0, the way lines stored before the count
        // was kept hold it.
        insert(tdb.db(), "PERDETA",
            d.key()
                + Row { { "PDetNro", L(1) }, { "PDetOperaNro", I(code) },
                    { "PDetValFis", C(valuation) }, { "PDetBImp", C(valuation) },
                    { "PDetImpSel", C(tax) }, { "PDetImpCalc", C(tax) }, { "PDetPercibe", "S" },
                    { "PDetAnula", I(0) }, { "PDetPartidas", I(1) },
                    { "PDetOtorga", I(qint16(grantors)) } });
    }
    // A failed read fails the test, but the caller still gets what was read and can go on.
    deed_parcels::Stored stored(const deed_rows::Deed &d)
    {
        deed_parcels::Stored s;
        EXPECT_TRUE(deed_parcels::read(keyOf(d), s));
        return s;
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
    DeclarationsLink declarations;
};

TEST_F(OlderParcels, ALineStoredWithoutItsGrantorsFollowsWithTheCountItsTaxShowsOrIsRefused)
{
    Opera perGrantor { 20 };
    perGrantor.fijo2017 = "100";
    addOpera(tdb.db(), perGrantor);
    Opera noFixedAmount { 22 };
    addOpera(tdb.db(), noFixedAmount);
    const QString refusal = QStringLiteral(
        "La Operación %1 fue grabada sin la Cantidad de Otorgantes, que no se puede deducir de su "
        "Importe Sellado: corrija la Operación antes de cambiar las Partidas.");
    // For code 20 with a fixed amount of 100, the count is PDetOtorga when it is not 0, otherwise
    // the stored tax divided by 100. So 300 gives 3 and a tax of 300, and a stored 4 gives 400
    // even with a tax of 1. A remainder, a zero tax or a code with no fixed amount is refused.
    const struct
    {
        const char *name;
        qint16 code;
        int grantors; // stored with the line
        const char *tax; // stored
        const char *follows; // the follower's tax; nullptr: refused
    } cases[] = {
        { "three fixed amounts, no count stored", 20, 0, "300", "300" },
        { "a count stored is used", 20, 4, "1", "400" },
        { "a tax no whole number of fixed amounts", 20, 0, "250", nullptr },
        { "no tax to count them by", 20, 0, "0", nullptr },
        { "a code without a fixed amount", 22, 0, "300", nullptr },
    };
    // Each case gets its own deed number, 201 upward, so its parcels and line never meet an
    // earlier case's.
    int nro = 200;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const deed_rows::Deed deed = deed_rows::Deed {}.withNro(++nro);
        addParcels(deed, c.code, { { 1, "1000" } });
        addStandingLine(deed, c.code, "1000", c.tax, c.grantors);
        const deed_parcels::Stored before = stored(deed);
        ASSERT_EQ(before.standing.size(), 1);

        QList<deed_parcels::Follower> followers;
        QString told;
        // The new total 1500 becomes the follower's valuation but not its tax: 3 grantors at 100
        // stay 300 whatever the total.
        const bool follows = deed_parcels::follow(before, C("1500"), DeedDate, &followers, &told);
        // On refusal, the message names the line's code and no follower is produced.
        if (!c.follows) {
            EXPECT_FALSE(follows);
            EXPECT_EQ(told, refusal.arg(c.code));
            EXPECT_TRUE(followers.isEmpty());
            continue;
        }
        ASSERT_TRUE(follows) << told.toStdString();
        ASSERT_EQ(followers.size(), 1);
        EXPECT_EQ(followers[0].PDetValFis, C("1500"));
        EXPECT_EQ(followers[0].PDetImpCalc, C(c.follows));
        EXPECT_EQ(followers[0].PDetImpSel, C(c.follows));
    }
}

// Parcel line number 0 is found, changed and removed by number like any other line.
TEST_F(OlderParcels, AParcelLineNumberedZeroIsCorrectedAndDeletedAsTheLineItIs)
{
    addOpera(tdb.db(), Opera { 1 });
    const deed_rows::Deed deed;
    deed_rows::addHeader(tdb.db(), deed);
    addParcels(deed, 1, { { 0, "100" }, { 1, "200" } });
    addStandingLine(deed, 1, "300", "6");

    // Line 0 corrected from 100.00 to 150.00: changed where it is, the line on them following.
    deed_parcels::Correction correction;
    // The correction is assembled in this order: the stored state, a draft reset from it, the
    // changed parcels, then the followers computed from the draft's total. store() receives all of
    // them together.
    correction.deed = keyOf(deed);
    correction.before = stored(deed);
    deed_parcels::Draft draft;
    draft.reset(correction.before);
    // Changing 100 to 150 makes the set total 350, which the standing line's valuation follows.
    deed_parcels::ParcelLine values = draft.find(1, 0)->values;
    values.PPadImporte = C("150");
    ASSERT_TRUE(draft.change(1, 0, values));
    correction.parcels = draft.parcels();
    QString refusal;
    ASSERT_TRUE(deed_parcels::follow(
        correction.before, draft.total(), DeedDate, &correction.followers, &refusal))
        << refusal.toStdString();
    ASSERT_EQ(deed_parcels::store(correction), StoreResult::Stored);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('\n').toStdString();
    deed_parcels::Stored now = stored(deed);
    EXPECT_EQ(now.parcels, correction.parcels);
    EXPECT_EQ(now.setTotals, QList<Currency> { C("350") });
    ASSERT_EQ(now.standing.size(), 1);
    EXPECT_EQ(now.standing[0].PDetValFis, C("350"));

    // Deleted as well: line 1 stays.
    correction.before = now;
    // The state stored by the first correction is the new starting point, so the second one starts
    // from 350.
    draft.reset(now);
    ASSERT_TRUE(draft.remove(1, 0));
    correction.parcels = draft.parcels();
    ASSERT_TRUE(deed_parcels::follow(
        correction.before, draft.total(), DeedDate, &correction.followers, &refusal))
        << refusal.toStdString();
    ASSERT_EQ(deed_parcels::store(correction), StoreResult::Stored);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('\n').toStdString();
    now = stored(deed);
    ASSERT_EQ(now.parcels.size(), 1);
    EXPECT_EQ(now.parcels[0].PPadLin, 1);
    EXPECT_EQ(now.setTotals, QList<Currency> { C("200") });
}

} // namespace
