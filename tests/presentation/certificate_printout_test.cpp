/*
 * Tests the certificate printout made by RCONSTANCIA_MOD, mostly through PDF text extracted with
 * pdftools, and how it pairs with the printed mark, both on its own and from the deed list
 * WOPERACIONES. SetUp seeds an agent, a locality and a taxpayer, and addDeed builds a header with
 * certificate 7/2016 plus perceived and not-perceived detail lines. print() mirrors the list's
 * action: the mark is set only after Execute reports a document. Each certificate is printed as
 * two copies, for the taxpayer and for the agent, so most expected counts are two per item. Tests
 * that need PDF text skip when pdftotext is missing.
 */
#include "deedlist/deedlist_links.h"
#include "deedlist/woperaciones.h"
#include "frame/panelgrid.h"
#include "presentation/pactualconstancia_mod.h"
#include "presentation/presentation_panels.h"
#include "presentation/rconstancia_mod.h"
#include "printout_fixture.h"
#include "support/frame_fixture.h"

#include <QRegularExpression>

using namespace deed_rows;

namespace {

class CertificatePrintout : public PrintoutFixture
{
protected:
    void SetUp() override
    {
        deed.ano = 2016;
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeNombre", "Perez Juan" },
                { "MaeCuit", Currency::fromInt(20111111112LL) } });
        insert(tdb.db(), "LOCALIDAD",
            { { "LocCod", I(5) }, { "LocDes", "Villa Norte" }, { "LocPos", "5000" } });
        insert(tdb.db(), "PADRON",
            { { "PadronNro", I(12) }, { "PadronNomCont", "GOMEZ MARIA" },
                { "PadronCuitCont", Currency::fromInt(27222222223LL) },
                { "PadronCalleCont", "SAN MARTIN" }, { "PadronPuertaCont", L(1234) },
                { "PadronPisoCont", "2" }, { "PadronDptoCont", "B" }, { "PadronLocCod", I(5) } });
    }

    // The deed version with certificate 7 of 2016 and the given perceived and other lines.
    void addDeed(const Deed &d, int perceived, int notPerceived = 0, const Row &extra = {})
    {
        // PCabCantOper counts every line, perceived or not, and DecMes puts the deed in March.
        addHeader(tdb.db(), d,
            Row { { "PCabNroCons", L(7) }, { "PCabAnoCons", I(2016) }, { "PCabPadNro", I(12) },
                { "PCabFecha", *Date::fromYmd(2016, 3, 10) },
                { "PCabTotalSel", *Currency::fromText("1234.5") },
                { "PCabCantOper", I(perceived + notPerceived) }, { "DecMes", I(3) } }
                + extra);
        // Line n has amount n.25; the first perceived lines are "S" and the rest "N", so with 2
        // and 1 the lines are 1.25, 2.25 and 3.25, the last one unprinted.
        for (int n = 1; n <= perceived + notPerceived; ++n) {
            insert(tdb.db(), "PERDETA",
                d.key()
                    + Row { { "PDetNro", L(n) }, { "PDetOperaNro", I(100 + n) },
                        { "PDetOperaDesc", QString("Operacion %1").arg(n) },
                        { "PDetBImp", *Currency::fromText("50000") },
                        { "PDetImpSel", *Currency::fromText(QString("%1.25").arg(n)) },
                        { "PDetFecInst", *Date::fromYmd(2016, 3, 10) },
                        { "PDetPercibe", n <= perceived ? "S" : "N" } });
        }
    }

    // The deed list's print action: the printed mark follows only a document produced.
    bool print(qint16 sec = 0)
    {
        // The printed mark is set only when Execute returns true, meaning a document was produced;
        // the mark's own result is ignored.
        if (!RCONSTANCIA_MOD::Execute("S-1", 7, 2016, sec))
            return false;
        PACTUALCONSTANCIA_MOD::Execute("S-1", deed.ano, deed.bis, deed.nro, deed.pro, sec);
        return true;
    }

    Deed deed;
};

TEST_F(CertificatePrintout, TwoCopiesThenAReprint)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    addDeed(deed, 2, 1);

    ASSERT_TRUE(print());
    EXPECT_EQ(promptTitles, QStringList { "Constancia" });
    EXPECT_EQ(pdfPages(), 1);
    const QString first = pdfText();
    EXPECT_EQ(first.count("000007/2016"), 2) << first.toStdString();
    EXPECT_EQ(first.count("F-0185"), 2);
    EXPECT_EQ(first.count("Original"), 2);
    EXPECT_TRUE(first.contains("Para el Contribuyente"));
    EXPECT_TRUE(first.contains("Para el Agente"));
    EXPECT_EQ(first.count("1234.50"), 2); // the total
    // Two perceived lines in two copies give four bases.
    EXPECT_EQ(first.count("50000.00"), 4); // base of the two perceived lines
    EXPECT_EQ(first.count("2.25"), 2);
    EXPECT_FALSE(first.contains("3.25")); // not perceived
    EXPECT_FALSE(first.contains("Operacion 3"));
    for (const char *t : { "PEREZ JUAN", "20-11111111-2", "GOMEZ MARIA", "27222222223",
             "SAN MARTIN 1234 2 B", "VILLA NORTE" })
        EXPECT_EQ(first.count(t), 2) << t;
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabImpreso").toInt64(), 1);
    if (pdftools::imagesAvailable()) {
        EXPECT_EQ(picturesPerPage("Logo11.jpg"), QList<int> { 4 }); // two a copy
    }

    // The first print set PCabImpreso, so this copy reads "ReImpresión".
    ASSERT_TRUE(print());
    const QString again = pdfText();
    EXPECT_EQ(again.count("ReImpresión"), 2);
    EXPECT_FALSE(again.contains("Original"));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(CertificatePrintout, ATaxpayerWithoutAddressOrCuitPrintsThemEmptyNotZero)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    insert(tdb.db(), "PADRON",
        { { "PadronNro", I(13) }, { "PadronNomCont", "LOPEZ ANA" }, { "PadronLocCod", I(5) } });
    addDeed(deed, 1, 0, { { "PCabPadNro", I(13) } });

    ASSERT_TRUE(print());
    const QString text = pdftools::layoutText(pdfPath());
    int addressLines = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Domicilio"))
            || line.contains(QStringLiteral("CUIT/Nº Doc"))) {
            ++addressLines;
            // No digit may appear on these lines, not even a 0 for the missing door number or
            // CUIT.
            EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("\\d"))))
                << line.toStdString();
        }
    }
    // The count shows that the labels were found, so the check above did not pass on no lines at
    // all.
    EXPECT_EQ(addressLines, 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("LOPEZ ANA")), 2);
    EXPECT_EQ(text.count(QStringLiteral("VILLA NORTE")), 2);
}

TEST_F(CertificatePrintout, NothingProducedLeavesTheCertificateUnprinted)
{
    addDeed(deed, 1);
    // Both ways of cancelling ask once and produce nothing, and the mark stays 0.
    for (Answer a : { Answer::CancelPrompt, Answer::CancelFile }) {
        answer = a;
        EXPECT_FALSE(print());
        EXPECT_EQ(headerField(tdb.db(), deed, "PCabImpreso").toInt64(), 0);
    }
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(documents, 0);
}

TEST_F(CertificatePrintout, NoDeedWithTheCertificateIsSaidAndNothingAsked)
{
    // The certificate is on version 1 while version 0 is asked for: the deed is reported as
    // missing and no prompt appears.
    addDeed(deed.withSec(1), 1); // another version carries it
    EXPECT_FALSE(print(0));
    EXPECT_EQ(msgs.texts(), QStringList { "No hay escritura con la Constancia Nro 000007/2016." });
    EXPECT_EQ(prompts, 0);
}

TEST_F(CertificatePrintout, BlocksFillPagesAsTheFormAsks)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    struct Case
    {
        int lines;
        int pages;
        bool headerOnSecondPage;
    };
    // Each case uses a new deed number and clears the tables, so only one deed carries certificate
    // 7.
    int number = 100;
    for (const Case c : { Case { 0, 1, false }, Case { 8, 1, false }, Case { 9, 2, false },
             Case { 10, 2, true } }) {
        tdb.db().execute("DELETE FROM PERCABE");
        tdb.db().execute("DELETE FROM PERDETA");
        addDeed(deed.withNro(++number), c.lines);
        ASSERT_TRUE(print()) << c.lines;
        ASSERT_EQ(pdfPages(), c.pages) << c.lines;
        const QString page1 = pdfText(1, 1);
        // A deed without perceived lines still has its header above the closing block.
        EXPECT_EQ(page1.count("CONSTANCIA Nº"), 2) << c.lines;
        // With 0 lines the count is 0, so the column title is not counted; each line appears
        // twice.
        EXPECT_EQ(page1.count("Operación"), 2 * std::min(c.lines, 9)) << c.lines;
        if (c.pages == 2) {
            const QString page2 = pdfText(2, 2);
            EXPECT_EQ(page2.count("TOTAL PERCIBIDO"), 2) << c.lines;
            EXPECT_EQ(page2.contains("CONSTANCIA Nº"), c.headerOnSecondPage) << c.lines;
            EXPECT_EQ(page2.count("Operación"), 2 * (c.lines - 9)) << c.lines;
        } else {
            EXPECT_EQ(page1.count("TOTAL PERCIBIDO"), 2) << c.lines;
        }
    }
}

TEST_F(CertificatePrintout, TheVersionChoosesHeaderPeriodAndLines)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    addDeed(deed, 1);
    addDeed(deed.withSec(1), 2, 0,
        { { "PCabAnula", "S" }, { "PCabImpreso", I(1) }, { "DecSec", I(1) } });
    qint16 sec = 1;
    ASSERT_TRUE(RCONSTANCIA_MOD::Execute("S-1", 7, 2016, sec));
    EXPECT_EQ(sec, 1);
    const QString text = pdfText();
    EXPECT_EQ(text.count("ANULADA"), 2);
    EXPECT_EQ(text.count("ReImpresión"), 2);
    EXPECT_EQ(text.count("2.25"), 2);
    // Execute alone never marks: the caller does.
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabImpreso").toInt64(), 0);
}

// The deed list of a declaration, with the program's certificate printout and printed mark.
class DeedListCertificate : public CertificatePrintout
{
protected:
    void SetUp() override
    {
        CertificatePrintout::SetUp();
        presentation::registerPanels();
    }
    // Reset so the list's links don't carry over into other tests.
    void TearDown() override { deedlist::links() = {}; }

    // Prints the certificate of the first deed listed in the declaration S-1 2016/03-sequence.
    void printFromList(qint16 sequence)
    {
        // Selects the first row and presses the list's print button while the list waits inside
        // QVObjDsp below.
        FrameFixture::whileOpen<WOPERACIONES>([](WOPERACIONES &list) {
            list.list()->setCurrentRow(0);
            list.findChild<QPushButton *>(QStringLiteral("Btn_emision"))->click();
        });
        qint16 forma = 0, year = 2016, month = 3;
        QString agent = QStringLiteral("S-1");
        WOPERACIONES::QVObjDsp(forma, agent, year, month, sequence);
    }
    FrameFixture frame;
};

TEST_F(DeedListCertificate, APrintFromAReplacedDeclarationLeavesItAsItWas)
{
    // The rectification 2016/03-1 copied the deed; 2016/03-0 is history.
    for (int sequence : { 0, 1 })
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2016) }, { "DecMes", I(3) },
                { "DecSec", I(sequence) } });
    addDeed(deed, 1);
    // Version 1 of the deed is listed under sequence 1 of the declaration.
    addDeed(deed.withSec(1), 1, 0, { { "DecSec", I(1) } });
    const QStringList before = snapshot(tdb.db());

    // The history's certificate prints, as often as asked, and stays an original.
    for (int print = 1; print <= 2; ++print) {
        // Printing from the replaced sequence 0 changes nothing in the database, so every print
        // stays an "Original".
        printFromList(0);
        EXPECT_EQ(documents, print);
        if (pdftools::available()) {
            EXPECT_EQ(pdfText().count("Original"), 2) << print;
        }
        EXPECT_EQ(snapshot(tdb.db()), before);
    }

    // In the declaration in effect the print marks the certificate: the next is a reprint.
    printFromList(1);
    EXPECT_EQ(documents, 3);
    EXPECT_EQ(headerField(tdb.db(), deed.withSec(1), "PCabImpreso").toInt64(), 1);
    // Only the version listed in the declaration in effect gets the mark; version 0 stays null.
    EXPECT_TRUE(headerField(tdb.db(), deed, "PCabImpreso").isNull());
    printFromList(1);
    EXPECT_EQ(documents, 4);
    if (pdftools::available()) {
        EXPECT_EQ(pdfText().count("ReImpresión"), 2);
    }
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST(CertificateText, SixDigitsSlashYear)
{
    // The number is zero-padded to six digits before the slash and year.
    EXPECT_EQ(RCONSTANCIA_MOD::certificateText(7, 2016), "000007/2016");
    EXPECT_EQ(RCONSTANCIA_MOD::certificateText(123456, 2017), "123456/2017");
}

} // namespace
