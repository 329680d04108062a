#include "deeds/deed_entry.h"
#include "operations/pgrabadetalle_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;
using deeds::BisKey;
using deeds::DeedEntry;
using deeds::DeedMode;
using messages::Answer;

namespace {

void addTaxpayer(db::Database &d, int nro, const QString &name, qint64 cuit)
{
    insert(d, "PADRON",
        { { "PadronNro", I(nro) }, { "MaeAgente", "S-1" }, { "PadronNomCont", name },
            { "PadronCuitCont", Currency::fromInt(cuit) } });
}

Date day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

class DeedEntryRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeEscAno", I(2024) }, { "MaeEscNro", L(1500) },
                { "MAEESCBANO", I(2023) }, { "MAEESCBNRO", L(700) } });
        issued.clear();
        deeds::setCertificateIssuer(
            [this](db::Database &, const operations::DeedKey &k, QString *, db::DbError *) {
                issued << k.PCabEsNro;
                return true;
            });
    }
    void TearDown() override { deeds::setCertificateIssuer({}); }

    // A new deed of declaration 2024/09, sequence 0, as the panel starts it.
    DeedEntry started(DeedMode mode = DeedMode::New)
    {
        DeedEntry e(mode);
        e.MaeAgente = QStringLiteral("S-1");
        e.DecAno = 2024;
        e.DecMes = 9;
        e.DecSec = 0;
        if (mode == DeedMode::Modify) {
            e.PCabEsPro = QStringLiteral("A");
            e.PCabEsNro = 100;
            e.PCabEsAno = 2024;
        }
        e.start();
        return e;
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
    QList<qint32> issued;
};

TEST_F(DeedEntryRules, ANewDeedIsNumberedPerProtocolFromTheAgentsStartingNumbers)
{
    DeedEntry e = started();
    EXPECT_EQ(e.Mesdesc, "SEPTIEMBRE");
    EXPECT_EQ(e.Mescara, "09");
    EXPECT_EQ(e.PCabEsPro, "A");
    EXPECT_EQ(e.PCabEsNro, 1501);
    EXPECT_EQ(e.PCabEsAno, 2024);
    EXPECT_EQ(e.PCabEsBis, 0);
    // "B"'s starting number is of another year: its own count starts at 1.
    e.PCabEsPro = QStringLiteral("B");
    e.protocolLeft();
    EXPECT_EQ(e.PCabEsNro, 1);
    addHeader(tdb.db(), Deed().withNro(4).withBis(0));
    Deed b;
    b.pro = "B";
    b.nro = 8;
    addHeader(tdb.db(), b);
    e.protocolLeft();
    EXPECT_EQ(e.PCabEsNro, 9);
    // With the bis box the picked key stays and only the protocol changes.
    e.Xbis = 1;
    e.PCabEsNro = 120;
    e.PCabEsPro = QStringLiteral("A");
    e.protocolLeft();
    EXPECT_EQ(e.PCabEsNro, 120);
}

TEST_F(DeedEntryRules, TheBisChoiceIsTakenUnlessStoredAndNothingPickedKeepsTheKey)
{
    addHeader(tdb.db(), Deed().withNro(120));
    addHeader(tdb.db(), Deed().withNro(120).withBis(1));
    DeedEntry e = started();

    // Nothing picked (cancel, or an empty list): key and box as they were.
    e.Xbis = 1;
    EXPECT_FALSE(e.takeBisChoice(false, BisKey {}, 0));
    EXPECT_EQ(e.Xbis, 0);
    EXPECT_EQ(e.PCabEsNro, 1501);
    EXPECT_FALSE(e.takeBisChoice(true, BisKey {}, 0));
    EXPECT_EQ(e.PCabEsNro, 1501);

    // The original deed picked proposes bis 1, which is stored.
    e.Xbis = 1;
    EXPECT_FALSE(e.takeBisChoice(true, { "A", 120, 2024, 1, 0 }, 0));
    EXPECT_EQ(msgs.texts(), QStringList { "Ya existe Nro de Escritura Bis!" });
    EXPECT_EQ(e.PCabEsNro, 1501);
    EXPECT_EQ(e.Xbis, 0);

    // Its highest bis picked gives the next bis.
    e.Xbis = 1;
    EXPECT_TRUE(e.takeBisChoice(true, { "A", 120, 2024, 2, 0 }, 0));
    EXPECT_EQ(e.PCabEsNro, 120);
    EXPECT_EQ(e.PCabEsBis, 2);
    EXPECT_EQ(e.Xbis, 1);
}

TEST_F(DeedEntryRules, TheRollSearchTakesTheTaxpayerWholeOrKeepsItWhole)
{
    addTaxpayer(tdb.db(), 15, "GOMEZ ANA", 27111111150LL);
    addTaxpayer(tdb.db(), 16, "PEREZ JUAN", 20111111112LL);
    DeedEntry e = started();
    e.taxpayerSearched(true, 15);
    EXPECT_EQ(e.PCabPadNro, 15);
    EXPECT_EQ(e.PCabPadCuit, Currency::fromInt(27111111150LL));
    EXPECT_EQ(e.PCabPadNom.trimmed(), "GOMEZ ANA");
    EXPECT_TRUE(e.nameShown);
    // Cancelled, or a number no longer in the roll: number, CUIT and name stay together.
    e.taxpayerSearched(false, 0);
    e.taxpayerSearched(true, 99);
    EXPECT_EQ(e.PCabPadNro, 15);
    EXPECT_EQ(e.PCabPadCuit, Currency::fromInt(27111111150LL));
    EXPECT_EQ(e.PCabPadNom.trimmed(), "GOMEZ ANA");

    // The modify panel has the stored taxpayer's name at hand from the start.
    addHeader(tdb.db(), Deed(),
        { { "PCabFecha", day(2024, 9, 3) }, { "PCabPadNro", I(16) },
            { "PCabPadCuit", Currency::fromInt(20111111112LL) } });
    DeedEntry m = started(DeedMode::Modify);
    EXPECT_EQ(m.PCabPadNro, 16);
    EXPECT_EQ(m.PCabPadNom.trimmed(), "PEREZ JUAN");
    EXPECT_EQ(m.PCabFecha, day(2024, 9, 3));
}

TEST_F(DeedEntryRules, ThePeriodWarningAndTheDateLockFollowTheDeed)
{
    DeedEntry e = started();
    e.checkPeriod(); // the new deed's empty date is not checked
    e.PCabFecha = day(2024, 9, 30);
    e.checkPeriod();
    e.PCabFecha = day(2024, 8, 30);
    e.checkPeriod();
    DeedEntry m = started(DeedMode::Modify);
    m.checkPeriod(); // the modify panel checks the empty date too
    EXPECT_EQ(msgs.texts(), (QStringList { DeedEntry::OutOfPeriod, DeedEntry::OutOfPeriod }));
    EXPECT_FALSE(e.dateLocked());
    e.totals.Xcant = 1;
    EXPECT_TRUE(e.dateLocked());
}

TEST_F(DeedEntryRules, AgregarStoresTheHeaderOnceAndNeverJoinsAStoredDeed)
{
    DeedEntry e = started();
    // A deed takes lines only with a date.
    EXPECT_FALSE(e.prepareAdd());
    EXPECT_EQ(e.HeaderStored, 0);
    e.PCabFecha = day(2024, 9, 2);
    EXPECT_TRUE(e.prepareAdd());
    EXPECT_TRUE(e.keyLocked());
    EXPECT_TRUE(e.hasUnsavedDeed());
    EXPECT_EQ(headerField(tdb.db(), Deed().withNro(1501), "DecMes").toInt64(), 9);
    EXPECT_TRUE(e.prepareAdd());

    // Someone stored the proposed number meanwhile: the new deed stops.
    DeedEntry late = started();
    EXPECT_EQ(late.PCabEsNro, 1502);
    addHeader(tdb.db(), Deed().withNro(1502));
    late.PCabFecha = day(2024, 9, 2);
    msgs.clear();
    EXPECT_FALSE(late.prepareAdd());
    EXPECT_EQ(msgs.texts(), QStringList { DeedEntry::DeedExists });
    EXPECT_FALSE(late.hasUnsavedDeed());
    // Cancelling it leaves the other deed in place.
    msgs.answer(Answer::Yes);
    EXPECT_TRUE(late.cancel());
    EXPECT_TRUE(hasHeader(tdb.db(), Deed().withNro(1502)));

    // The deed being modified has its header: Agregar goes on to it.
    DeedEntry m = started(DeedMode::Modify);
    m.PCabEsNro = 1502;
    m.PCabFecha = day(2024, 9, 2);
    EXPECT_TRUE(m.prepareAdd());
    EXPECT_FALSE(m.hasUnsavedDeed());
}

TEST_F(DeedEntryRules, GrabarSavesTheTotalsAndIssuesTheCertificateAfterTheHeader)
{
    DeedEntry e = started();
    e.PCabFecha = day(2024, 9, 2);
    ASSERT_TRUE(e.prepareAdd());
    const Deed deed = Deed().withNro(1501);
    addLine(tdb.db(), deed, 1, "100.00");
    addLine(tdb.db(), deed, 2, "25.50");
    addLine(tdb.db(), deed, 3, "40.00", "N");
    e.totals = { 3, *Currency::fromText("125.50"), 1 };
    // A base above 0 needs the taxpayer.
    EXPECT_FALSE(e.save());
    EXPECT_EQ(msgs.texts(), QStringList { DeedEntry::NameRequired });
    EXPECT_TRUE(issued.isEmpty());
    addTaxpayer(tdb.db(), 15, "GOMEZ ANA", 27111111150LL);
    e.taxpayerSearched(true, 15);
    EXPECT_TRUE(e.save());
    EXPECT_EQ(issued, QList<qint32> { 1501 });
    EXPECT_EQ(
        headerField(tdb.db(), deed, "PCabTotalSel").toCurrency(), *Currency::fromText("125.50"));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabCantOper").toInt64(), 3);
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabPadNro").toInt64(), 15);
    EXPECT_FALSE(e.hasUnsavedDeed());

    // Grabar right after opening stores nothing and issues nothing.
    DeedEntry empty = started();
    msgs.clear();
    msgs.answer(Answer::No);
    EXPECT_TRUE(empty.save());
    EXPECT_EQ(msgs.texts(),
        (QStringList { DeedEntry::AskDeleteEmpty, "No tiene Operaciones Grabadas!" }));
    EXPECT_FALSE(hasHeader(tdb.db(), Deed().withNro(1502)));
    EXPECT_EQ(issued, QList<qint32> { 1501 });
}

TEST_F(DeedEntryRules, LeavingANewDeedRemovesOnlyWhatItStored)
{
    DeedEntry e = started();
    e.PCabFecha = day(2024, 9, 2);
    ASSERT_TRUE(e.prepareAdd());
    const Deed deed = Deed().withNro(1501);
    addLine(tdb.db(), deed, 1, "10.00");
    addParcels(tdb.db(), deed, 1, 5, 2);
    // No keeps everything.
    msgs.answer(Answer::No);
    EXPECT_FALSE(e.cancel());
    EXPECT_TRUE(hasHeader(tdb.db(), deed));
    msgs.answer(Answer::Yes);
    EXPECT_TRUE(e.cancel());
    EXPECT_FALSE(hasHeader(tdb.db(), deed));
    EXPECT_TRUE(rowsOf(tdb.db(), "PERDETA").isEmpty());
    EXPECT_TRUE(rowsOf(tdb.db(), "PERPADRON").isEmpty());
    // The parcel lines numbered above 0 (line 0 stays, as the deletion always leaves it).
    EXPECT_EQ(rowsOf(tdb.db(), "PERPADRON1").size(), 1);
}

TEST_F(DeedEntryRules, AnularKeepsTheNumberAsAnAnnulledDeedAndSinEfectoMarksTheCertificate)
{
    DeedEntry e = started();
    e.PCabFecha = day(2024, 9, 2);
    msgs.answer(Answer::Yes);
    EXPECT_TRUE(e.annul());
    EXPECT_EQ(msgs.texts(), QStringList { DeedEntry::AskAnnul });
    EXPECT_EQ(headerField(tdb.db(), Deed().withNro(1501), "PCabAnula").toText(), "S");
    e.discardUnsaved();
    EXPECT_TRUE(hasHeader(tdb.db(), Deed().withNro(1501)));

    addHeader(tdb.db(), Deed(), { { "PCabFecha", day(2024, 9, 3) } });
    addLine(tdb.db(), Deed(), 1, "10.00");
    addCertificate(tdb.db(), Deed(), 2024, 7);
    DeedEntry m = started(DeedMode::Modify);
    msgs.answer(Answer::No).answer(Answer::Yes);
    EXPECT_FALSE(m.annul());
    EXPECT_TRUE(m.annul());
    EXPECT_EQ(headerField(tdb.db(), Deed(), "PCabAnula").toText(), "S");
    EXPECT_EQ(field(tdb.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(7) }, "ConstaAnu")
                  .toInt64(),
        1);
}

TEST_F(DeedEntryRules, TheHeaderTakesChangesAsTheDeedsStateAllows)
{
    // Whether the user may change the date, the protocol, the bis box, the roll list and use
    // the roll search.
    struct Case
    {
        DeedMode mode;
        bool stored;
        int lines;
        bool replaced;
        bool date, protocol, bis, roll, search;
        const char *what;
    } cases[] = {
        { DeedMode::New, false, 0, false, true, true, true, true, true, "a new deed" },
        { DeedMode::New, true, 0, false, true, false, false, true, true, "its header stored" },
        { DeedMode::New, true, 1, false, false, false, false, true, true, "with a line" },
        { DeedMode::Modify, false, 0, false, true, false, false, true, true, "a stored deed" },
        { DeedMode::Modify, true, 1, false, false, false, false, false, true, "after Agregar" },
        { DeedMode::New, false, 0, true, false, false, false, false, false, "replaced, new" },
        { DeedMode::Modify, false, 0, true, false, false, false, false, false, "replaced" },
    };
    for (const Case &c : cases) {
        DeedEntry e(c.mode);
        e.HeaderStored = c.stored ? 1 : 0;
        e.totals.Xcant = c.lines;
        e.replaced = c.replaced;
        const DeedEntry::Controls got = e.controls();
        EXPECT_EQ(!got.dateLocked, c.date) << c.what;
        EXPECT_EQ(!got.protocolLocked, c.protocol) << c.what;
        EXPECT_EQ(got.bisOpen, c.bis) << c.what;
        EXPECT_EQ(!got.rollLocked, c.roll) << c.what;
        EXPECT_EQ(got.searchOpen, c.search) << c.what;
    }

    // Replaced: a later sequence of the month exists. Declarations that cannot be read replace
    // nothing here (each change asks again, and is refused).
    for (int sec : { 0, 1 })
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) },
                { "DecSec", I(sec) } });
    DeedEntry original = started();
    original.readReplaced();
    EXPECT_TRUE(original.replaced);
    DeedEntry latest = started();
    latest.DecSec = 1;
    latest.readReplaced();
    EXPECT_FALSE(latest.replaced);
    ASSERT_TRUE(tdb.db().execute("DROP TABLE DECLARA"));
    tdb.db().invalidateSchema();
    original.readReplaced();
    EXPECT_FALSE(original.replaced);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(DeedEntryRules, TheBisBoxAsksThePickerOnlyWhileTheNewKeyIsFree)
{
    addHeader(tdb.db(), Deed().withNro(120));
    DeedEntry e = started();
    QList<qint32> asked; // the number of the deed each asking started from
    bool choose = false;
    const auto picker = [&](BisKey &key) {
        asked << key.PCabEsNro;
        if (choose)
            key = { "A", 120, 2024, 1, 0 };
        return choose;
    };

    // Nothing chosen: the box is cleared again and the key stays.
    EXPECT_TRUE(e.bisClicked(true, picker));
    EXPECT_EQ(e.Xbis, 0);
    EXPECT_EQ(e.PCabEsNro, 1501);
    // A click that leaves the box as it was asks nothing.
    EXPECT_FALSE(e.bisClicked(false, picker));
    // A deed chosen: this deed is its next bis.
    choose = true;
    EXPECT_TRUE(e.bisClicked(true, picker));
    EXPECT_EQ(e.Xbis, 1);
    EXPECT_EQ(e.PCabEsNro, 120);
    EXPECT_EQ(e.PCabEsBis, 1);
    // Clearing the box asks again from the deed last picked; nothing chosen checks it again.
    choose = false;
    EXPECT_TRUE(e.bisClicked(false, picker));
    EXPECT_EQ(e.Xbis, 1);
    EXPECT_EQ(asked, (QList<qint32> { 0, 0, 120 }));
    // Once the header is stored, and on a stored deed, the box takes no click.
    e.HeaderStored = 1;
    EXPECT_FALSE(e.bisClicked(false, picker));
    EXPECT_EQ(e.Xbis, 1);
    DeedEntry m(DeedMode::Modify);
    EXPECT_FALSE(m.bisClicked(true, picker));
    EXPECT_EQ(m.Xbis, 0);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(DeedEntryRules, AListLeftWithoutAnItemKeepsTheProtocolAndTakesNoTaxpayer)
{
    addTaxpayer(tdb.db(), 15, "GOMEZ ANA", 27111111150LL);
    DeedEntry e = started();
    e.protocolLeft(Variant(QStringLiteral("B")));
    EXPECT_EQ(e.PCabEsPro, "B");
    EXPECT_EQ(e.PCabEsNro, 1);
    e.taxpayerPicked(Variant::integer(15));
    EXPECT_EQ(e.PCabPadNro, 15);
    EXPECT_EQ(e.PCabPadNom.trimmed(), "GOMEZ ANA");
    for (const Variant &none : { Variant(), Variant::null() }) {
        e.protocolLeft(none);
        EXPECT_EQ(e.PCabEsPro, "B");
        e.taxpayerPicked(none);
        EXPECT_EQ(e.PCabPadNro, 0);
    }
}

TEST(DeedLineStore, AStoredLineRecountsItsHeaderInTheSameWrite)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    const Deed deed;
    addHeader(tdb.db(), deed);
    addLine(tdb.db(), deed, 1, "12.00");
    PGRABADETALLE_MOD::Line line;
    line.deed = { "S-1", 2024, 0, 100, "A", 0 };
    line.OperaNro = 3;
    line.PDetImpSel = *Currency::fromText("30.25");
    line.PDetPercibe = QStringLiteral("S");
    qint32 stored = 0;
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(line, &stored));
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabCantOper").toInt64(), 2);
    EXPECT_EQ(
        headerField(tdb.db(), deed, "PCabTotalSel").toCurrency(), *Currency::fromText("42.25"));
}

} // namespace
