#include "operations/deed_parcels.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations_fixture.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace operations_test;
using deed_parcels::Parcel;

namespace {

const operations::DeedKey Deed { QStringLiteral("AG01"), 2026, 0, 101, QStringLiteral("A"), 1 };
const Date DeedDate = D(2026, 11, 10);

class DeedParcelsTest : public ::testing::Test
{
protected:
    // A parcel line of the deed stored as the parcels panel stores them.
    void addParcel(const char *amount)
    {
        qint16 set = 0, line = 0;
        PGRABADATOSPADRON_MOD::ParcelLine l;
        l.PPadImporte = C(amount);
        l.PPadTInmue = QStringLiteral("U");
        ASSERT_TRUE(PGRABADATOSPADRON_MOD::Execute(Deed, set, l, line));
    }
    // An operation line that took the parcels' total (stands on them) or not.
    qint32 addLine(qint16 code, const char *valuation, bool stands = true,
        std::function<void(PGRABADETALLE_MOD::Line &)> more = {})
    {
        PGRABADETALLE_MOD::Line l;
        l.deed = Deed;
        l.OperaNro = code;
        l.PDetValFis = C(valuation);
        l.PDetImpSel = C("1");
        l.PDetPercibe = QStringLiteral("S");
        l.PDetPartidas = stands ? 1 : 0;
        if (more)
            more(l);
        qint32 number = 0;
        EXPECT_TRUE(PGRABADETALLE_MOD::Execute(l, &number));
        return number;
    }
    deed_parcels::Stored stored()
    {
        deed_parcels::Stored s;
        EXPECT_TRUE(deed_parcels::read(Deed, s));
        return s;
    }
    qint64 recordedCode()
    {
        db::TableCursor c(tdb.db(), "PERPADRON", "IPERPADRON", true);
        EXPECT_TRUE(c.open());
        return c.eof() ? -1 : c.number("PPadOperaNro");
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
};

TEST_F(DeedParcelsTest, TheLinesOnTheParcelsFollowANewTotalThroughTheTaxFunction)
{
    for (const Opera &o : { Opera { 1 }, Opera { 7 }, Opera { 111 }, Opera { 2 } })
        addOpera(tdb.db(), o);
    Opera withMinimum { 5 };
    withMinimum.min2017 = "500";
    addOpera(tdb.db(), withMinimum);
    addParcel("2000");
    const struct
    {
        qint16 code;
        std::function<void(PGRABADETALLE_MOD::Line &)> more;
        const char *base, *tax;
    } cases[] = {
        { 1, {}, "1800", "36" }, // 90 % of the valuation, 2 %
        { 7, [](auto &l) { l.PDetCantAno = 25; }, "1200", "24" }, // three blocks of 20 %
        { 111, {}, "2000", "40" }, // its valuation is the base
        { 2,
            [](auto &l) {
                l.PDetSujeto = 2;
                l.PDetPorExe = C("50");
            },
            "1600", "16" }, // an exempt buyer's half
        { 5, {}, "800", "500" }, // the minimum
    };
    for (const auto &c : cases)
        addLine(c.code, "1500", true, c.more);
    addLine(8, "999", false); // a line that does not stand on them stays out

    QList<deed_parcels::Follower> followers;
    QString refusal;
    ASSERT_TRUE(deed_parcels::follow(stored(), C("2000"), DeedDate, &followers, &refusal))
        << refusal.toStdString();
    ASSERT_EQ(followers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        const auto &f = followers[qsizetype(i)];
        EXPECT_EQ(f.before.code, cases[i].code);
        EXPECT_EQ(f.PDetValFis, C("2000"));
        EXPECT_EQ(f.PDetBImp, C(cases[i].base));
        EXPECT_EQ(f.PDetImpSel, C(cases[i].tax));
        EXPECT_EQ(f.PDetAlic, C("2"));
    }
    const QString question = deed_parcels::followQuestion(followers);
    EXPECT_TRUE(question.contains(
        "\nOperación 111: Base Imponible 2000.00 (era 1500.00), Importe Sellado 40.00 (era 1.00)"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("\nOperación 1: Valuación Fiscal 2000.00 (era 1500.00)"));
    EXPECT_TRUE(question.endsWith("\nGraba las Partidas y las Operaciones?"));

    // Lines that already carry the total do not change.
    ASSERT_TRUE(deed_parcels::follow(stored(), C("1500"), DeedDate, &followers, &refusal));
    EXPECT_TRUE(followers.isEmpty());
}

TEST_F(DeedParcelsTest, ALineThatCannotFollowRefusesTheNewTotal)
{
    addOpera(tdb.db(), Opera { 1 });
    addParcel("100");
    addLine(1, "100");
    QList<deed_parcels::Follower> followers;
    QString refusal;
    EXPECT_FALSE(deed_parcels::follow(stored(), Currency(), DeedDate, &followers, &refusal));
    EXPECT_EQ(refusal,
        "La Operación 1 toma el Importe Total de las Partidas: no pueden quedar sin importe.");
    addLine(3, "100"); // a code the nomenclator does not have
    EXPECT_FALSE(deed_parcels::follow(stored(), Currency(), DeedDate, &followers, &refusal));
    EXPECT_EQ(refusal,
        "Las Operaciones 1, 3 toman el Importe Total de las Partidas: no pueden quedar sin "
        "importe.");
    EXPECT_FALSE(deed_parcels::follow(stored(), C("200"), DeedDate, &followers, &refusal));
    EXPECT_EQ(refusal,
        "La Operación 3 no está en el Nomenclador: su impuesto no se puede calcular con el nuevo "
        "Importe Total.");
    EXPECT_TRUE(followers.isEmpty());
}

TEST_F(DeedParcelsTest, ANewLineTakesTheNextNumberOfTheDeedsSet)
{
    addParcel("10");
    addParcel("20");
    deed_parcels::Draft draft;
    draft.reset(stored());
    EXPECT_FALSE(draft.changed());
    PGRABADATOSPADRON_MOD::ParcelLine l;
    l.PPadImporte = C("30");
    EXPECT_EQ(draft.add(l).PPadLin, 3);
    EXPECT_TRUE(draft.remove(1, 3));
    EXPECT_FALSE(draft.changed());
    EXPECT_TRUE(draft.remove(1, 2));
    // The number of a deleted line comes again only when it was the highest.
    EXPECT_EQ(draft.add(l).PPadLin, 2);
    l.PPadImporte = C("5");
    EXPECT_TRUE(draft.change(1, 1, l));
    EXPECT_FALSE(draft.change(1, 9, l));
    EXPECT_EQ(draft.total(), C("35"));
    EXPECT_TRUE(draft.changed());
    // Stored, nothing yet.
    EXPECT_EQ(stored().total(), C("30"));
}

TEST_F(DeedParcelsTest, TheSetIsRecordedForALineThatStandsOnIt)
{
    addParcel("100");
    ASSERT_TRUE(PGRABAINMUE_MOD::Execute(Deed, 93, C("100"), PGRABAINMUE_MOD::RecordOperation));
    addLine(2, "100", false);
    EXPECT_EQ(recordedCode(), 93);
    // The first line that takes them: recorded for it, and kept for it by a later one.
    addLine(2, "100");
    EXPECT_EQ(recordedCode(), 2);
    addLine(1, "100");
    EXPECT_EQ(recordedCode(), 2);
    EXPECT_EQ(stored().ownerCode(), 2);
}

TEST_F(DeedParcelsTest, ACorrectionOfParcelsChangedMeanwhileStoresNothing)
{
    addOpera(tdb.db(), Opera { 1 });
    addParcel("100");
    addLine(1, "100");
    const deed_parcels::Stored before = stored();
    deed_parcels::Draft draft;
    draft.reset(before);
    PGRABADATOSPADRON_MOD::ParcelLine l;
    l.PPadImporte = C("50");
    draft.add(l);
    QList<deed_parcels::Follower> followers;
    QString refusal;
    ASSERT_TRUE(deed_parcels::follow(before, draft.total(), DeedDate, &followers, &refusal));
    ASSERT_EQ(followers.size(), 1);

    addParcel("7"); // meanwhile
    const QStringList rows = deed_rows::snapshot(tdb.db());
    EXPECT_FALSE(deed_parcels::store({ Deed, before, draft.parcels(), followers, 1 }));
    EXPECT_EQ(msgs.texts(), QStringList { deed_parcels::ChangedMeanwhile });
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);

    // Read again, it stores: the parcels, their total and the line that follows, at once.
    msgs.clear();
    const deed_parcels::Stored now = stored();
    draft.reset(now);
    draft.add(l);
    ASSERT_TRUE(deed_parcels::follow(now, draft.total(), DeedDate, &followers, &refusal));
    ASSERT_TRUE(deed_parcels::store({ Deed, now, draft.parcels(), followers, 5 }));
    EXPECT_TRUE(msgs.texts().isEmpty());
    const deed_parcels::Stored after = stored();
    EXPECT_EQ(after.total(), C("157"));
    ASSERT_EQ(after.standing.size(), 1);
    EXPECT_EQ(after.standing[0].PDetValFis, C("157"));
    EXPECT_EQ(after.standing[0].PDetImpSel, C("2.826")); // 90 % at 2 %
    // Still recorded for the line on them, not for the operation being entered.
    EXPECT_EQ(recordedCode(), 1);
}

} // namespace
