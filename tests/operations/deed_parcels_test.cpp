#include "operations/deed_parcels.h"
#include "operations/parcel_draft.h"
#include "operations/parcel_texts.h"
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
using deed_parcels::StoreResult;

namespace {

const operations::DeedKey Deed { QStringLiteral("AG01"), 2026, 0, 101, QStringLiteral("A"), 1 };
const Date DeedDate = D(2026, 11, 10);

class DeedParcelsTest : public ::testing::Test
{
protected:
    // A parcel line of the deed stored as the parcel store stores them.
    void addParcel(const char *amount)
    {
        qint16 set = 0, line = 0;
        PGRABADATOSPADRON_MOD::ParcelLine l;
        l.PPadImporte = C(amount);
        l.PPadTInmue = QStringLiteral("U");
        ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
            return PGRABADATOSPADRON_MOD::storeOn(dbase, Deed, set, l, line);
        }).ok());
    }
    // The parcels stored and their total recorded for the code, as a line standing on them
    // finds them.
    void setParcels(std::initializer_list<const char *> amounts, qint16 code = 1)
    {
        Currency total;
        for (const char *a : amounts) {
            addParcel(a);
            total += C(a);
        }
        ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
            return PGRABAINMUE_MOD::recordOn(dbase, Deed, code, total, error);
        }).ok());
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
    // A line of the code whose valuation is taken from the parcels, not stored yet.
    static PGRABADETALLE_MOD::Line onParcels(qint16 code, const char *valuation)
    {
        PGRABADETALLE_MOD::Line l;
        l.deed = Deed;
        l.OperaNro = code;
        l.PDetValFis = C(valuation);
        l.PDetPartidas = 1;
        return l;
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
    QList<deed_parcels::Follower> followersFor(const char *total)
    {
        QList<deed_parcels::Follower> followers;
        QString refusal;
        EXPECT_TRUE(deed_parcels::follow(stored(), C(total), DeedDate, &followers, &refusal))
            << refusal.toStdString();
        return followers;
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
    DeclarationsLink declarations;
};

// What operation entry holds for a fresh line of the code on the parcels' total.
operations::OperationEntry enteredOn(
    qint16 code, Currency total, const std::function<void(operations::OperationEntry &)> &more)
{
    Host host;
    host.parcelsTotal = total;
    operations::OperationEntry e = opened(DeedDate, D(2026, 12, 1));
    enterCode(e, host, code);
    if (more)
        more(e);
    stamp_tax::apply(e);
    return e;
}

TEST_F(DeedParcelsTest, AFollowerStoresWhatOperationEntryStoresForItsCodeOnTheNewTotal)
{
    const struct
    {
        qint16 code;
        const char *minimum;
        std::function<void(operations::OperationEntry &)> entered;
        std::function<void(PGRABADETALLE_MOD::Line &)> stored;
        const char *base, *tax;
    } cases[] = {
        { 1, "0", {}, {}, "1800", "36" }, // 90 % of the valuation
        { 17, "0", {}, {}, "2000", "40" }, // its base taken as typed: the total
        { 8, "0", {}, {}, "2000", "40" }, // a valuation code that shows its base
        { 7, "0", [](auto &e) { e.PDetCantAno = 25; }, [](auto &l) { l.PDetCantAno = 25; }, "1200",
            "24" }, // three blocks of 20 %
        { 111, "0", {}, {}, "2000", "40" },
        { 2, "0",
            [](auto &e) {
                e.PDetSujeto = 2;
                e.PDetPorExe = C("50");
            },
            [](auto &l) {
                l.PDetSujeto = 2;
                l.PDetPorExe = C("50");
            },
            "1600", "16" }, // an exempt buyer's half
        { 5, "500", {}, {}, "800", "500" }, // the minimum
    };
    for (const auto &c : cases) {
        Opera o { c.code };
        o.inmue = 1;
        o.min2017 = c.minimum;
        addOpera(tdb.db(), o);
    }
    setParcels({ "1500" });
    for (const auto &c : cases)
        addLine(c.code, "1500", true, c.stored);
    addLine(9, "999", false); // a line that does not stand on them stays out

    const auto followers = followersFor("2000");
    ASSERT_EQ(followers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        const auto &f = followers[qsizetype(i)];
        const auto e = enteredOn(cases[i].code, C("2000"), cases[i].entered);
        EXPECT_EQ(f.before.code, cases[i].code);
        EXPECT_EQ(f.PDetValFis, e.PDetValFis);
        EXPECT_EQ(f.PDetBImp, e.PDetBImp);
        EXPECT_EQ(f.PDetAlic, e.PDetAlic);
        EXPECT_EQ(f.PDetImpCalc, e.PDetImpCalc);
        EXPECT_EQ(f.PDetImpSel, e.PDetImpSel);
        EXPECT_EQ(f.PDetTipo, e.OperaTipo);
        EXPECT_EQ(f.PDetBImp, C(cases[i].base));
        EXPECT_EQ(f.PDetImpSel, C(cases[i].tax));
    }
    const QString question = deed_parcels::followQuestion(followers);
    EXPECT_TRUE(question.contains(
        "\nOperación 111: Base Imponible 2000.00 (era 1500.00), Importe Sellado 40.00 (era 1.00)"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("\nOperación 17: Valor Mayor 2000.00 (era 1500.00), "
                                  "Importe Sellado 40.00 (era 1.00)"));
    EXPECT_TRUE(question.endsWith("\nGraba las Partidas y las Operaciones?"));

    // Lines that already carry the total do not change.
    EXPECT_TRUE(followersFor("1500").isEmpty());
}

TEST_F(DeedParcelsTest, ALineThatCannotFollowRefusesTheNewTotal)
{
    addOpera(tdb.db(), Opera { 1 });
    setParcels({ "100" });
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

TEST_F(DeedParcelsTest, AFollowerWhosePerceiveAnswerNoLongerFitsItsTaxIsAskedAgain)
{
    addOpera(tdb.db(), Opera { 1 });
    setParcels({ "1000" });
    const struct
    {
        const char *percibe;
        qint16 reason;
        const char *paid, *tax;
        bool asked;
    } cases[] = {
        { "S", 0, "0", "18", false }, // perceived
        { "N", 1, "19.8", "18", false }, // paid what the new tax is
        { "N", 1, "19.79", "18", true }, // paid less than the new tax
        { "N", 4, "0", "18", false }, // other causes
        { "N", 0, "0", "0", true }, // stored without tax: never asked
    };
    for (const auto &c : cases)
        addLine(1, "1000", true, [&c](PGRABADETALLE_MOD::Line &l) {
            l.PDetPercibe = QString::fromLatin1(c.percibe);
            l.PDetNoPerc = c.reason;
            l.PDetImpDeu = C(c.paid);
            l.PDetImpSel = C(c.tax);
            l.PDetLiqNro = c.reason ? 12 : 0;
            l.PDetLiqAno = c.reason ? 2026 : 0;
        });
    auto correction = addingParcel(Deed, "100", DeedDate); // 990 at 2 %: 19.80
    auto &followers = correction.followers;
    ASSERT_EQ(followers.size(), std::size(cases));
    QStringList asked;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(followers[qsizetype(i)].PDetImpSel, C("19.8"));
        EXPECT_EQ(followers[qsizetype(i)].needsAnswer, cases[i].asked);
    }
    EXPECT_TRUE(deed_parcels::followQuestion(followers).contains(
        "\nLas Operaciones 1, 1 piden responder de nuevo si se percibió el "
        "impuesto.\nGraba las Partidas y las Operaciones?"));

    // Unanswered, nothing is stored; answered, each line carries its new answer.
    const QStringList rows = deed_rows::snapshot(tdb.db());
    EXPECT_EQ(deed_parcels::store(correction), StoreResult::Refused);
    EXPECT_EQ(msgs.texts(),
        QStringList { "Operación 1: Importe Sellado 19.80. Responda si se percibió el impuesto." });
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);
    followers[2].answered(QStringLiteral("N"), 2, 77, 2026, C("19.8"));
    followers[4].answered(QStringLiteral("S"), 0, 0, 0, Currency());
    ASSERT_EQ(deed_parcels::store(correction), StoreResult::Stored);
    const auto now = stored();
    ASSERT_EQ(now.standing.size(), 5);
    EXPECT_EQ(now.standing[2].answer.PDetPercibe, "N");
    EXPECT_EQ(now.standing[2].answer.PDetNoPerc, 2);
    EXPECT_EQ(now.standing[2].answer.PDetPlanNro, 77); // a payment plan's number
    EXPECT_EQ(now.standing[2].answer.PDetLiqNro, 0);
    EXPECT_EQ(now.standing[2].answer.PDetImpDeu, C("19.8"));
    EXPECT_EQ(now.standing[4].answer.PDetPercibe, "S");
    EXPECT_EQ(now.standing[1].answer.PDetImpDeu, C("19.8")); // still fits: kept as stored
    EXPECT_EQ(now.standing[1].answer.PDetLiqNro, 12);
    EXPECT_EQ(declarations.recounts, 1);
}

TEST_F(DeedParcelsTest, ANewLineTakesTheNumberItWillBeStoredWith)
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
    EXPECT_EQ(stored().total(), C("30")); // nothing stored yet

    // Two lines added and the first of them deleted: the other takes its number, as the store
    // numbers it.
    draft.reset(stored());
    l.PPadImporte = C("1");
    draft.add(l);
    l.PPadImporte = C("2");
    EXPECT_EQ(draft.add(l).PPadLin, 4);
    EXPECT_TRUE(draft.remove(1, 3));
    ASSERT_EQ(draft.parcels().size(), 3);
    EXPECT_EQ(draft.parcels()[2].PPadLin, 3);
    EXPECT_EQ(draft.parcels()[2].values.PPadImporte, C("2"));
    addOpera(tdb.db(), Opera { 1 });
    const deed_parcels::Stored before = stored();
    qint32 number = 0;
    PGRABADETALLE_MOD::Line line = onParcels(1, "32");
    line.parcels = { true, before, draft.parcels() };
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(line, &number));
    EXPECT_EQ(stored().parcels, draft.parcels());
}

TEST_F(DeedParcelsTest, TheSetIsRecordedForALineThatStandsOnIt)
{
    setParcels({ "100" }, 93);
    addLine(2, "100", false);
    EXPECT_EQ(recordedCode(), 93);
    // The first line that takes them: recorded for it, and kept for it by a later one.
    addLine(2, "100");
    EXPECT_EQ(recordedCode(), 2);
    addLine(1, "100");
    EXPECT_EQ(recordedCode(), 2);
    EXPECT_EQ(stored().ownerCode(), 2);
}

TEST_F(DeedParcelsTest, ALineStandsOnlyOnATotalTheSetsRecordAndTheirLinesMake)
{
    // The sets record 100 while their lines make 120: no line stands on them, whatever it took.
    addParcel("100");
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, Deed, 1, C("100"), error);
    }).ok());
    addLine(1, "100");
    addParcel("20");
    PGRABADETALLE_MOD::Line l = onParcels(1, "120");
    EXPECT_FALSE(PGRABADETALLE_MOD::Execute(l));
    EXPECT_EQ(msgs.texts(), QStringList { deed_parcels::ChangedMeanwhile });
    const auto s = stored();
    EXPECT_EQ(s.marked.size(), 1);
    EXPECT_TRUE(s.standing.isEmpty());
    EXPECT_FALSE(s.carries(C("100")));
    EXPECT_FALSE(s.carries(C("120")));
}

TEST_F(DeedParcelsTest, ALineOnParcelsCorrectedSinceTheyWereReadIsNotStored)
{
    setParcels({ "100" });
    addLine(1, "100");
    // Another station corrects the parcels to 150 between the entry's read and its Grabar.
    addParcel("50");
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, Deed, 1, C("150"), error);
    }).ok());
    msgs.clear();
    const QStringList rows = deed_rows::snapshot(tdb.db());
    PGRABADETALLE_MOD::Line l = onParcels(2, "100");
    EXPECT_FALSE(PGRABADETALLE_MOD::Execute(l));
    EXPECT_EQ(msgs.texts(), QStringList { deed_parcels::ChangedMeanwhile });
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);

    // Parcels an entry took and holds are refused the same way when what they were read from
    // changed.
    deed_parcels::Stored old = stored();
    old.setTotals = { C("100") };
    l.PDetValFis = C("160");
    PGRABADATOSPADRON_MOD::ParcelLine p;
    p.PPadImporte = C("10");
    l.parcels = { true, old, old.parcels + QList<Parcel> { Parcel { 1, 3, p } } };
    msgs.clear();
    EXPECT_FALSE(PGRABADETALLE_MOD::Execute(l));
    EXPECT_EQ(msgs.texts(), QStringList { deed_parcels::ChangedMeanwhile });
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);
}

TEST_F(DeedParcelsTest, ACorrectionOfParcelsChangedMeanwhileStoresNothing)
{
    addOpera(tdb.db(), Opera { 1 });
    setParcels({ "100" });
    addLine(1, "100");
    const auto correction = addingParcel(Deed, "50", DeedDate);
    ASSERT_EQ(correction.followers.size(), 1);

    // Meanwhile another station changes the line on the parcels, or the parcels themselves.
    for (const char *meanwhile : { "UPDATE PERDETA SET PDetPercibe = 'N', PDetNoPerc = 4",
             "UPDATE PERDETA SET PDetImpSel = 2.5 * 10000" }) {
        SCOPED_TRACE(meanwhile);
        ASSERT_TRUE(tdb.db().execute(QString::fromLatin1(meanwhile)));
        const QStringList rows = deed_rows::snapshot(tdb.db());
        EXPECT_EQ(deed_parcels::store(correction), StoreResult::ChangedMeanwhile);
        EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);
    }
    addParcel("7");
    const QStringList rows = deed_rows::snapshot(tdb.db());
    EXPECT_EQ(deed_parcels::store(correction), StoreResult::ChangedMeanwhile);
    EXPECT_TRUE(msgs.texts().isEmpty()); // the panel tells it, and reads again
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);
}

TEST_F(DeedParcelsTest, NoCorrectionIsStoredWithoutTheDeclarationsCheck)
{
    addOpera(tdb.db(), Opera { 1 });
    setParcels({ "100" });
    addLine(1, "100");
    const auto correction = addingParcel(Deed, "50", DeedDate);
    const QStringList rows = deed_rows::snapshot(tdb.db());

    // A replaced declaration: told, nothing stored.
    declarations.refused = QStringLiteral("Declaración Jurada Rectificada.");
    QString refusal;
    EXPECT_FALSE(deed_parcels::mayChange(Deed, &refusal));
    EXPECT_EQ(refusal, declarations.refused);
    EXPECT_EQ(deed_parcels::store(correction), StoreResult::Refused);
    EXPECT_EQ(msgs.texts(), QStringList { declarations.refused });
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);

    // Nobody to ask: fails closed.
    msgs.clear();
    deed_parcels::setDeclarationLink({});
    refusal.clear();
    EXPECT_FALSE(deed_parcels::mayChange(Deed, &refusal));
    EXPECT_EQ(deed_parcels::store(correction), StoreResult::Failed);
    ASSERT_EQ(msgs.texts().size(), 2);
    EXPECT_TRUE(msgs.texts()[1].contains("las Partidas no se graban"))
        << msgs.texts()[1].toStdString();
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), rows);
}

} // namespace
