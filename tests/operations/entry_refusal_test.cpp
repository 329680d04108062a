// Operation entry on the deed's parcels while another station changes them: Grabar checks them
// before the perceive question, tells the clerk and shows them as they are stored, so that the
// next Grabar stores the line on them with its new tax.
#include "e2e/clerk_steps.h"
#include "operations/wnuevaopera.h"
#include "operations/wpercibe.h"
#include "operations_fixture.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>

using namespace operations_test;
using namespace clerk_steps;

namespace {

const operations::DeedKey Deed { QStringLiteral("AG01"), 2017, 0, 410, QStringLiteral("A"), 1 };
const Date DeedDate = D(2017, 3, 1);

class EntryOnParcelsChangedMeanwhile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        QApplication::processEvents();
        for (qint16 code : { 1, 2 }) {
            Opera o { code };
            o.inmue = 1;
            addOpera(tdb.db(), o); // 2 %
        }
    }
    QStringList shown()
    {
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }
    // Operation entry for the deed: the code typed, its parcels stored unchanged from their
    // panel, the instrument typed; then the steps.
    void enter(const char *code, const std::function<void(WNUEVAOPERA &)> &steps)
    {
        inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
            inside<WPARTIDAINMOBILIARIA>(
                [](WPARTIDAINMOBILIARIA &parcels) { click(&parcels, "qvBtn43"); });
            type(&op, "edtQVVOperanro", QString::fromLatin1(code), "cmbQVVPdetprovin");
            type(&op, "edtQVVPdetfecinst", "20/02/2017", "cmbQVVPdetsujeto");
            frame.messages().clear();
            steps(op);
        });
        QString agent = Deed.MaeAgente, protocol = Deed.PCabEsPro, inmue;
        operations::DeedKey d = Deed;
        Date date = DeedDate;
        WNUEVAOPERA::QVObjDsp(
            agent, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, protocol, d.PCabEsSec, date, inmue);
    }
    // Grabar, with the perceive question answered "Sí" if it is asked; the amount it showed.
    QString grabar(WNUEVAOPERA &op, const std::function<void()> &whileAsked = {})
    {
        QString asked;
        inside<WPERCIBE>([&asked, whileAsked](WPERCIBE &question) {
            asked = text(&question, "edtQVVPdetimpsel");
            if (whileAsked)
                whileAsked();
            click(&question, "Grabo");
        });
        click(&op, "Grabo");
        return asked;
    }
    // Refused and shown as stored (a question asked before would find no answer and fail the
    // test): no line stored, the new figures shown; the next Grabar asks about them and stores
    // the line on the parcels.
    void shownAgainThenStored(WNUEVAOPERA &op, const QStringList &told, const char *total,
        const char *tax, int linesBefore)
    {
        EXPECT_EQ(shown(), told);
        EXPECT_EQ(storedLines(tdb.db()), linesBefore);
        ASSERT_EQ(Panel::openedInstance<WNUEVAOPERA>(), &op);
        EXPECT_EQ(text(&op, "edtQVVPdetvalfis"), QString::fromLatin1(total));
        EXPECT_EQ(text(&op, "edtQVVPdetimpsel"), QString::fromLatin1(tax));
        EXPECT_EQ(grabar(op), QString::fromLatin1(tax));
        EXPECT_EQ(shown(), QStringList {});
        EXPECT_EQ(Panel::openedInstance<WNUEVAOPERA>(), nullptr);
    }
    // The deed's parcels then carry the total, and every line on them stands on it.
    void standOn(const char *total, int lines)
    {
        deed_parcels::Stored stored;
        ASSERT_TRUE(deed_parcels::read(Deed, stored));
        EXPECT_EQ(stored.total(), C(total));
        EXPECT_EQ(stored.setTotals, QList<Currency> { C(total) });
        EXPECT_EQ(stored.standing.size(), lines);
        EXPECT_EQ(stored.marked.size(), lines);
    }

    TestDatabase tdb;
    FrameFixture frame;
    DeclarationsLink declarations;
};

} // namespace

TEST_F(EntryOnParcelsChangedMeanwhile, ACorrectionThatALineFollowedIsToldBeforeTheQuestion)
{
    standingLineOf(Deed, 1, "1000");
    frame.messages().answer(messages::Answer::Yes); // takes the total the line of code 1 stands on
    enter("2", [&](WNUEVAOPERA &op) {
        EXPECT_EQ(text(&op, "edtQVVPdetimpsel"), "16.00"); // on 80 %
        // Another station adds a parcel of 100.00; the line of code 1 follows.
        ASSERT_EQ(deed_parcels::store(addingParcel(Deed, "100", DeedDate)),
            deed_parcels::StoreResult::Stored);
        click(&op, "Grabo");
        shownAgainThenStored(op, { deed_parcels::changedShownAsStored() }, "1100.00", "17.60", 1);
    });
    standOn("1100", 2);
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].code, 2);
    EXPECT_EQ(lines[1].valuation, C("1100"));
    EXPECT_EQ(lines[1].stamped, C("17.6"));
}

TEST_F(EntryOnParcelsChangedMeanwhile, ParcelsTheEntryHoldsAreToldWhenAnotherStationStoresOne)
{
    storeParcelLine(Deed, "1000");
    enter("1", [&](WNUEVAOPERA &op) {
        EXPECT_EQ(text(&op, "edtQVVPdetvalfis"), "1000.00");
        storeParcelLine(Deed, "50"); // another station's
        click(&op, "Grabo");
        // No line stands on them: the entry holds them as stored, to store with its line.
        shownAgainThenStored(op, { deed_parcels::changedShownAsStored() }, "1050.00", "18.90", 0);
    });
    standOn("1050", 1);
    EXPECT_EQ(storedLinesOf(tdb.db()).value(0).stamped, C("18.9"));
}

TEST_F(EntryOnParcelsChangedMeanwhile, ACorrectionWhileTheQuestionIsOpenIsRefusedByTheStore)
{
    standingLineOf(Deed, 1, "1000");
    frame.messages().answer(messages::Answer::Yes);
    enter("2", [&](WNUEVAOPERA &op) {
        EXPECT_EQ(grabar(op,
                      [] {
                          ASSERT_EQ(deed_parcels::store(addingParcel(Deed, "100", DeedDate)),
                              deed_parcels::StoreResult::Stored);
                      }),
            "16.00");
        // The store told it; the entry shows the parcels as stored.
        shownAgainThenStored(op, { deed_parcels::ChangedMeanwhile, deed_parcels::ShownAsStored },
            "1100.00", "17.60", 1);
    });
    standOn("1100", 2);
}
