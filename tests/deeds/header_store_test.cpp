/*
 * Tests for the deed header routines, run against a test database: inserting a header, inserting
 * one annulled on entry, saving it with its lines' count and total, reading its date and taxpayer
 * back, and naming a month. The fixture holds the database, a ScriptedMessages that collects every
 * text shown to the user, and a default Deed whose key is agent S-1, protocol A, number 100, year
 * 2024, bis 0, sequence 0. Each test seeds rows through the deed_rows helpers, calls one routine,
 * then checks its result, the collected messages and the stored rows or a snapshot of all tables.
 */
#include "deeds/pactualcabecera_mod.h"
#include "deeds/pgrabacabecera_mod.h"
#include "deeds/pgrabaescanulada_mod.h"
#include "deeds/ptraemes_mod.h"
#include "deeds/ptraeperce_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

// The deeds' date. insertHeader pairs it with declaration 2024/09, so a header inserted with it
// belongs to September.
const Date Sept15 = *Date::fromYmd(2024, 9, 15);

class HeaderStore : public ::testing::Test
{
protected:
    // Files the header in declaration 2024/09 and takes the declaration's sequence from the deed's
    // own sequence, so deed.withSec(n) lands in 2024/09-n.
    PGRABACABECERA_MOD::Result insertHeader(const Deed &d, Date date = Sept15)
    {
        return PGRABACABECERA_MOD::Execute(
            d.agent, d.ano, d.bis, d.nro, d.pro, d.sec, date, 2024, 9, d.sec);
    }
    // Sends a fixed taxpayer (CUIT, name, roll number 12). total goes in as the panel's figure and
    // comes back as the figure computed from the stored lines. deleteIfEmpty is narrowed to qint16
    // for the routine.
    bool save(const Deed &d, Date date, Currency &total, int deleteIfEmpty = 0)
    {
        return PACTUALCABECERA_MOD::Execute(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec, date,
            *Currency::fromText("20123456786"), "PEREZ JUAN", 12, total, qint16(deleteIfEmpty));
    }
    // Reads one column of the deed's PERCABE row.
    Variant head(const Deed &d, const char *f) { return headerField(tdb.db(), d, f); }

    TestDatabase tdb;
    ScriptedMessages msgs;
    Deed deed;
};

TEST_F(HeaderStore, InsertStoresOnlyTheKeyAndTheDeclaration)
{
    // Only the key, the year and the declaration period are written. Every later column stays null
    // until a save fills it, and nothing is shown.
    ASSERT_EQ(insertHeader(deed), PGRABACABECERA_MOD::Result::Inserted);
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE"),
        QStringList { "S-1|A|100|2024|0|0|2024|9|0|<null>|<null>|<null>|<null>|<null>|<null>|"
                      "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"
                      "<null>" });
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(HeaderStore, AnExistingKeyIsHandedBackAndTheStoredHeaderStaysAsItWas)
{
    addHeader(tdb.db(), deed, { { "PCabPadNom", "OTRA ESTACION" }, { "DecMes", I(8) } });
    const QStringList before = snapshot(tdb.db());

    // Trailing blanks do not make another key.
    Deed blanks = deed;
    blanks.agent = "S-1  ";
    // The stored header is untouched, nothing is shown, and no transaction is left open.
    EXPECT_EQ(insertHeader(blanks), PGRABACABECERA_MOD::Result::Exists);
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_FALSE(tdb.db().inTransaction());

    // Another bis of the same number is a deed of its own.
    EXPECT_EQ(insertHeader(deed.withBis(1)), PGRABACABECERA_MOD::Result::Inserted);
}

TEST_F(HeaderStore, ANumberOfAnotherMonthsDeclarationIsRefusedInAnySequence)
{
    // August's deed 100, in its rectification.
    addHeader(tdb.db(), deed.withSec(1), { { "DecMes", I(8) } });
    const QStringList before = snapshot(tdb.db());
    for (const Deed &d : { deed, deed.withSec(2) }) {
        msgs.clear();
        // The refusal names the period of the stored header: sequence 1 of the August declaration
        // gives 2024/08-1. Both sequence 0 and sequence 2 are refused with that same text.
        EXPECT_EQ(insertHeader(d), PGRABACABECERA_MOD::Result::Failed);
        EXPECT_EQ(msgs.texts(),
            QStringList { "Ya existe Nro de Escritura en otra Declaración!. Periodo 2024/08-1" });
        EXPECT_EQ(snapshot(tdb.db()), before);
    }
    // Annulled on entry it is refused too: the number stays August's.
    msgs.clear();
    // The annulled-entry routine applies the same check and returns false without storing
    // anything.
    EXPECT_FALSE(PGRABAESCANULADA_MOD::Execute(
        deed.agent, deed.ano, deed.bis, deed.nro, deed.pro, 0, Sept15, 2024, 9, 0));
    EXPECT_EQ(msgs.texts(),
        QStringList { "Ya existe Nro de Escritura en otra Declaración!. Periodo 2024/08-1" });
    EXPECT_EQ(snapshot(tdb.db()), before);

    // The month's own sequences hold versions of one deed: September's deed 101 in its
    // rectification does not keep it from the original.
    msgs.clear();
    addHeader(tdb.db(), deed.withNro(101).withSec(1));
    // Number 101 is already used in sequence 1 of the same September declaration, yet sequence 0
    // of it is still inserted, with no message.
    EXPECT_EQ(insertHeader(deed.withNro(101)), PGRABACABECERA_MOD::Result::Inserted);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(HeaderStore, ADeedWithoutADateTakesNoLines)
{
    // Both values count as a missing date. Each is refused with the same message, and no header is
    // created.
    for (const Date date : { EmptyDate, Date(1e9) }) {
        msgs.clear();
        EXPECT_EQ(insertHeader(deed, date), PGRABACABECERA_MOD::Result::Failed);
        EXPECT_EQ(msgs.texts(), QStringList { "Debe ingresar Fecha de Escritura!" });
        EXPECT_FALSE(hasHeader(tdb.db(), deed));
    }
}

TEST_F(HeaderStore, AFailedInsertIsShownAndStoresNothing)
{
    // The trigger aborts every insert into PERCABE, so the routine's error path runs. The shown
    // text is compared with what the support code expects for that failure.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON PERCABE "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    EXPECT_EQ(insertHeader(deed), PGRABACABECERA_MOD::Result::Failed);
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    // After the failure no transaction is left open.
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST_F(HeaderStore, SaveWritesDateTaxpayerAndTheLinesCountAndPerceivedTotal)
{
    addHeader(tdb.db(), deed,
        { { "PCabAnula", "" }, { "PCabNroCons", L(13) }, { "PCabAnoCons", I(2024) },
            { "PCabImpreso", I(1) }, { "PCabBoleta", L(77) },
            { "PCabTotalSel", *Currency::fromText("999") } });
    addLine(tdb.db(), deed, 1, "100.00");
    addLine(tdb.db(), deed, 2, "25.50");
    addLine(tdb.db(), deed, 3, "40.00", "N");
    // The lines of bis 1 and sequence 1 below belong to other deeds, so they count for neither
    // figure.
    addLine(tdb.db(), deed, 0, "1000.00"); // numbered 0: not a line of the deed
    addLine(tdb.db(), deed.withBis(1), 4, "5.00");
    addLine(tdb.db(), deed.withSec(1), 5, "5.00");

    Currency total = *Currency::fromText("1.00"); // the panel's figure gives way to the lines'
    ASSERT_TRUE(save(deed, Sept15, total));
    EXPECT_EQ(total, *Currency::fromText("125.50"));
    EXPECT_EQ(head(deed, "PCabTotalSel").toCurrency(), *Currency::fromText("125.50"));
    EXPECT_EQ(head(deed, "PCabCantOper").toInt64(), 3);
    EXPECT_EQ(head(deed, "PCabFecha").toDate(), Sept15);
    EXPECT_EQ(head(deed, "PCabMes").toInt64(), 9);
    EXPECT_EQ(head(deed, "PCabAno").toInt64(), 2024);
    EXPECT_EQ(head(deed, "PCabFecGraba").toDate(), Date::today());
    EXPECT_EQ(head(deed, "PCabPadNom").toText(), "PEREZ JUAN");
    EXPECT_EQ(head(deed, "PCabPadNro").toInt64(), 12);
    EXPECT_EQ(head(deed, "PCabPadCuit").toCurrency(), *Currency::fromText("20123456786"));
    // What later steps own stays.
    EXPECT_EQ(head(deed, "PCabNroCons").toInt64(), 13);
    EXPECT_EQ(head(deed, "PCabAnoCons").toInt64(), 2024);
    EXPECT_EQ(head(deed, "PCabImpreso").toInt64(), 1);
    EXPECT_EQ(head(deed, "PCabBoleta").toInt64(), 77);
    EXPECT_EQ(head(deed, "DecMes").toInt64(), 9);
    EXPECT_TRUE(msgs.texts().isEmpty());

    // Saving again on the same day keeps the day without a time; the empty date is year 100.
    ASSERT_TRUE(save(deed, EmptyDate, total));
    // PCabFecGraba is compared as text with the bare ISO day, so it is stored without a time part.
    EXPECT_EQ(head(deed, "PCabFecGraba").toText(), Date::today().toIso());
    EXPECT_EQ(head(deed, "PCabFecha").toDate(), EmptyDate);
    EXPECT_EQ(head(deed, "PCabMes").toInt64(), 0);
    EXPECT_EQ(head(deed, "PCabAno").toInt64(), 100);
}

TEST_F(HeaderStore, ADeedWithoutLinesIsDeletedOnlyWhenAskedAndTheUserIsToldEitherWay)
{
    addHeader(tdb.db(), deed);
    addLine(tdb.db(), deed, 0, "10.00");
    // The pass with 0 runs first and keeps the header, so the pass with 1 still has a header to
    // delete.
    for (int deleteIfEmpty : { 0, 1 }) {
        msgs.clear();
        Currency total = *Currency::fromText("10.00");
        ASSERT_TRUE(save(deed, Sept15, total, deleteIfEmpty));
        EXPECT_EQ(msgs.texts(), QStringList { "No tiene Operaciones Grabadas!" });
        // Whatever the caller passed in, total comes back as zero when there are no lines.
        EXPECT_EQ(total, Currency());
        EXPECT_EQ(hasHeader(tdb.db(), deed), deleteIfEmpty == 0);
    }
    // Nothing stored at all: only the message.
    msgs.clear();
    Currency total;
    // A deed with no header at all still returns true and only shows the message.
    ASSERT_TRUE(save(deed.withNro(5), Sept15, total, 1));
    EXPECT_EQ(msgs.texts(), QStringList { "No tiene Operaciones Grabadas!" });
}

TEST_F(HeaderStore, ADeedWithACertificateAndNoLinesIsLeftWithoutEffectNotDeleted)
{
    // Its certificate was issued in the original; this is the rectification's version.
    addHeader(tdb.db(), deed, { { "PCabNroCons", L(12) }, { "PCabAnoCons", I(2024) } });
    addCertificate(tdb.db(), deed, 2024, 12);
    const Deed version = deed.withSec(1);
    addHeader(tdb.db(), version,
        { { "PCabNroCons", L(12) }, { "PCabAnoCons", I(2024) },
            { "PCabTotalSel", *Currency::fromText("10.00") }, { "PCabCantOper", I(1) } });
    Currency total;
    // Asked to delete an empty version whose certificate 2024/12 exists, the routine keeps the
    // row. It marks PCabAnula "S", keeps the certificate number, and sets ConstaAnu to 1 on the
    // certificate.
    ASSERT_TRUE(save(version, Sept15, total, 1));
    EXPECT_EQ(msgs.texts(), QStringList { "No tiene Operaciones Grabadas!" });
    EXPECT_TRUE(hasHeader(tdb.db(), version));
    EXPECT_EQ(head(version, "PCabAnula").toText(), "S");
    EXPECT_EQ(head(version, "PCabNroCons").toInt64(), 12);
    EXPECT_EQ(field(tdb.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(12) }, "ConstaAnu")
                  .toInt64(),
        1);
    // The original's version stays as it was.
    EXPECT_EQ(head(deed, "PCabAnula").isNull(), true);
}

TEST_F(HeaderStore, AFailedSaveIsShownAndWritesNothing)
{
    addHeader(tdb.db(), deed);
    addLine(tdb.db(), deed, 1, "10.00");
    const QStringList before = snapshot(tdb.db());
    Currency total;
    // A name wider than its field is refused by the database layer.
    EXPECT_FALSE(PACTUALCABECERA_MOD::Execute(deed.agent, deed.ano, deed.bis, deed.nro, deed.pro,
        deed.sec, Sept15, Currency(), QString(41, 'X'), 1, total, 0));
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith("Error No.  3163")) << msgs.texts()[0].toStdString();
    EXPECT_EQ(snapshot(tdb.db()), before);
}

TEST_F(HeaderStore, ReadGivesDateAndTaxpayerOrLeavesTheCallersValues)
{
    addHeader(tdb.db(), deed,
        { { "PCabFecha", Sept15 }, { "PCabPadCuit", *Currency::fromText("30111") },
            { "PCabPadNro", I(4) } });
    Date date = EmptyDate;
    Currency cuit;
    qint16 nro = 0;
    // The trailing blank in the agent still finds the row. The date, CUIT and roll number are
    // copied into the caller's variables.
    EXPECT_TRUE(PTRAEPERCE_MOD::Execute("S-1 ", 2024, 0, 100, "A", 0, date, cuit, nro));
    EXPECT_EQ(date, Sept15);
    EXPECT_EQ(cuit, *Currency::fromText("30111"));
    EXPECT_EQ(nro, 4);

    addHeader(tdb.db(), deed.withBis(1)); // Null date and taxpayer
    // With null columns the outputs are reset to the empty date, a zero CUIT and 0, not left as
    // they were.
    EXPECT_TRUE(PTRAEPERCE_MOD::Execute("S-1", 2024, 1, 100, "A", 0, date, cuit, nro));
    EXPECT_EQ(date, EmptyDate);
    EXPECT_EQ(cuit, Currency());
    EXPECT_EQ(nro, 0);

    date = Sept15;
    nro = 8;
    // When no row exists, the routine returns false, leaves the date and number untouched and
    // shows nothing.
    EXPECT_FALSE(PTRAEPERCE_MOD::Execute("S-1", 2024, 2, 100, "A", 0, date, cuit, nro));
    EXPECT_EQ(date, Sept15);
    EXPECT_EQ(nro, 8);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(MonthTexts, NameAndTwoDigits)
{
    struct Case
    {
        int month;
        const char *name;
        const char *digits;
    };
    // Months 1 to 12 get a Spanish name. For 13 and 0 the name passed in is kept, but the digits
    // are still written zero-padded to two places.
    const QList<Case> cases { { 1, "ENERO", "01" }, { 9, "SEPTIEMBRE", "09" },
        { 12, "DICIEMBRE", "12" }, { 13, "(kept)", "13" }, { 0, "(kept)", "00" } };
    for (const Case &c : cases) {
        QString name = "(kept)";
        QString digits;
        PTRAEMES_MOD::Execute(qint16(c.month), name, digits);
        EXPECT_EQ(name, c.name) << c.month;
        EXPECT_EQ(digits, c.digits) << c.month;
    }
}

} // namespace
