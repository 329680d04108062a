/*
 * Tests the sworn declaration form printout of period 9/2024. The fixture fills the locality,
 * agent and system rows. Each test then adds a declaration and its deeds and calls
 * RDDJJ_MOD::Execute. Most tests read the resulting PDF's text through the poppler helpers and
 * skip when those tools are missing; one instead swaps in a page sink that keeps the drawn pages
 * as pictures. The prompt count, cancel flag and collected messages come from the shared
 * PrintoutTest fixture, and a plain test calls CountDeedsByProtocol directly against a fresh
 * database.
 */
#include "declarations/rddjj_mod.h"
#include "platform/report/output_choice.h"
#include "platform/report/page_sink.h"
#include "platform/report/preview_window.h"
#include "printout_fixture.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "support/pdf_tools.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace declarations_test;

namespace {

// Blanks collapsed, so that a test reads the words of a line whatever the gaps between boxes.
QString words(const QString &text)
{
    // simplified() trims both ends and turns each run of whitespace, line breaks included, into
    // one space, so "Prot. A\n  20   100" reads "Prot. A 20 100".
    return text.simplified();
}

class FormPrintoutTest : public PrintoutTest
{
protected:
    FormPrintoutTest()
        : PrintoutTest("f0184.pdf")
    { }
    void SetUp() override
    {
        PrintoutTest::SetUp();
        // The trailing blanks make the place line's check meaningful: after words() an untrimmed
        // name would read "Santa Fe ," and miss the expected "Santa Fe, ".
        insert(tdb.db(), "LOCALIDAD",
            { { "LocCod", I(5) }, { "LocDes", "Santa Fe   " }, { "LocPos", "3000" } });
        // The CUIT is stored as a whole number and expected back grouped as 20-11111111-2; the
        // lowercase "t" is expected printed as "T"; LocCod ties the agent to the locality above.
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeNombre", "Perez Juan" },
                { "MaeCuit", Currency::fromInt(20111111112LL) }, { "MaeNroReg", I(12) },
                { "MaeTit_ads", "t" }, { "LocCod", I(5) } });
        insert(tdb.db(), "SISTEMA",
            { { "SistemaNro", I(1) }, { "SistemaDescrip", "Kolva version de prueba" } });
    }
    // A declaration with its figures; payments are the advance payments amount.
    void declaration(int sec, const char *deposit, const char *payments = "0")
    {
        // Certificates run from 31 to 33 with three issued and one annulled, which the main test
        // expects as "31 33" and "Anuladas 3 1".
        addDeclaration(sec,
            { { "DecFecVenc", *Date::fromYmd(2024, 10, 9) }, { "DecNroConsP", L(31) },
                { "DecNroConsU", L(33) }, { "DecConsEmitidas", I(3) }, { "DecConsAnuladas", I(1) },
                { "DecTotalPercibido", money("1234.5") }, { "DecPagosAdelan", money(payments) },
                { "DecMontoDepositar", money(deposit) } });
    }
    // A deed of the declaration with a slip.
    void slip(int sec, int nro, int boleta, const char *total, const Date &paid)
    {
        // The liquidation number and year are expected printed together as "4455 / 2024"; a paid
        // date of EmptyDate leaves the payment column blank.
        addHeader(tdb.db(), deed(sec, "A", nro),
            { { "PCabBoleta", L(boleta) }, { "PCabTotalSel", money(total) },
                { "PCabBolFPago", paid }, { "PCabBolNLiq", L(4455) }, { "PCabBolALiq", I(2024) } });
    }
    // The sequence is narrowed to qint16 to select which declaration of the period is printed.
    void print(int sec = 0) { RDDJJ_MOD::Execute("S-1", 2024, 9, qint16(sec)); }
};

} // namespace

TEST(FormFigures, DeedsAreCountedByProtocolInIndexOrderWithinTheirDeclarationOnly)
{
    TestDatabase tdb;
    // Rows go straight into PERCABE with only the declaration keys and the annulled flag, so the
    // counts depend on nothing else in the row.
    const auto header
        = [&](const QString &pro, int nro, int year, int sec, const char *anula = "") {
              Deed d;
              d.pro = pro;
              d.nro = nro;
              d.ano = qint16(year);
              d.sec = qint16(sec);
              insert(tdb.db(), "PERCABE",
                  d.key()
                      + Row { { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(sec) },
                          { "PCabAnula", anula } });
          };
    header("A", 100, 2024, 0, "S");
    header("A", 20, 2024, 0);
    header("B", 7, 2024, 0);
    header("B", 5, 2017, 0); // number before year: 5 of 2017 comes before 7 of 2024
    header("A", 1, 2024, 1); // another sequence of the period
    // a receives protocol A's figures and b protocol B's; first and last are deed numbers, while
    // deeds counts annulled deeds too.
    RDDJJ_MOD::ProtocolFigures a, b;
    db::DbError error;
    ASSERT_TRUE(RDDJJ_MOD::CountDeedsByProtocol(tdb.db(), "S-1  ", 2024, 9, 0, &a, &b, &error));
    // A-20 is first although A-100 was inserted before it, so the order comes from the deed keys,
    // not from insertion.
    EXPECT_EQ(a.first, 20);
    EXPECT_EQ(a.last, 100);
    EXPECT_EQ(a.deeds, 2);
    EXPECT_EQ(a.annulled, 1);
    EXPECT_EQ(b.first, 5);
    EXPECT_EQ(b.last, 7);
    EXPECT_EQ(b.deeds, 2);
    EXPECT_EQ(b.annulled, 0);
    // Reusing a and b shows the figures are replaced on each call: b drops to zero deeds because
    // sequence 1 holds only A-1.
    ASSERT_TRUE(RDDJJ_MOD::CountDeedsByProtocol(tdb.db(), "S-1", 2024, 9, 1, &a, &b, &error));
    EXPECT_EQ(a.deeds, 1);
    EXPECT_EQ(b.deeds, 0);
}

TEST_F(FormPrintoutTest, PrintsTheAgentThePeriodTheCountersThePaymentsAndTheAmounts)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    // A deposit of 1000.5 and advance payments of 234 are expected as 1000.50 and 234.00 with
    // whichever decimal separator the locale uses.
    declaration(0, "1000.5", "234");
    // With the two slips below, protocol A has four deeds, one annulled.
    addHeader(tdb.db(), deed(0, "A", 20));
    addHeader(tdb.db(), deed(0, "A", 100), { { "PCabAnula", "S" } });
    addHeader(tdb.db(), deed(0, "B", 7));
    slip(0, 30, 12, "200", *Date::fromYmd(2024, 9, 20));
    slip(0, 31, 13, "34", EmptyDate); // unpaid: listed with an empty payment date
    slip(1, 32, 14, "99", EmptyDate); // another sequence: never listed

    // One prompt means the output choice was asked once before the page was written.
    print();
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(pdftools::pageCount(pdf), 1);
    const QString t = words(pdftools::text(pdf));
    // The place line carries the current date with a two-digit year, so the expected text is built
    // at run time.
    const QString today = QDate::currentDate().toString("dd/MM/yy");
    // Protocol A counts 20, 100 and the two slip deeds 30 and 31: first 20, last 100, four deeds,
    // one annulled; protocol B has B-7 alone.
    for (const QString &s : { QStringLiteral("F-0184"), QStringLiteral("DECLARACION JURADA"),
             QStringLiteral("Presentación : Original"), QStringLiteral("Nº Agente S-1"),
             QStringLiteral("20-11111111-2"), QStringLiteral("PEREZ JUAN"),
             QStringLiteral("Nº Registro 12"), QStringLiteral("Titular/Adscripto T"),
             QStringLiteral("Periodo 9 / 2024 - 0"), QStringLiteral("09/10/2024"),
             QStringLiteral("31 33"), QStringLiteral("Anuladas 3 1"),
             QStringLiteral("Anuladas/Desistidas"), QStringLiteral("Pagos Anticipados 234"),
             QStringLiteral("ser fiel expresión"), QStringLiteral("Prot. A 20 100 4 1"),
             QStringLiteral("Prot. B 7 7 1 0"), QStringLiteral("Detalle de Pagos Anticipados"),
             QStringLiteral("A-30-2024-0 12 200"), QStringLiteral("20/09/2024"),
             QStringLiteral("4455 / 2024"), QStringLiteral("A-31-2024-0 13 34"),
             QStringLiteral("Total Percibido"), QStringLiteral("MONTO A DEPOSITAR"),
             QStringLiteral("El que suscribe PEREZ JUAN ,"), QStringLiteral("Santa Fe, ") + today,
             QStringLiteral("Kolva version de prueba") })
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The amounts with the regional decimal separator, whichever it is.
    for (const char *amount : { "1234", "234", "1000" })
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromLatin1(amount) + "[.,]50?\\b")))
            << amount << "\n"
            << t.toStdString();
    // A-32 belongs to sequence 1, so it must not appear among this declaration's payments.
    EXPECT_FALSE(t.contains("A-32")) << t.toStdString();
    EXPECT_FALSE(t.contains("S I N"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(FormPrintoutTest, NumbersNotGivenPrintNothingWhereCountsAndAmountsPrintZero)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    // An agent without CUIT or registry, a month without certificates nor protocol B deeds, a
    // slip whose payment was not recorded.
    ASSERT_TRUE(tdb.db().execute(QStringLiteral("UPDATE MAESTRO SET MaeNroReg = 0, MaeCuit = 0")));
    addDeclaration(0,
        { { "DecFecVenc", *Date::fromYmd(2024, 10, 9) }, { "DecTotalPercibido", money("34") },
            { "DecPagosAdelan", money("34") }, { "DecMontoDepositar", money("0") } });
    // No payment date or liquidation fields are set, so the payment row should carry only the
    // deed, slip and amount.
    addHeader(
        tdb.db(), deed(0, "A", 31), { { "PCabBoleta", L(13) }, { "PCabTotalSel", money("34") } });

    print();
    // Each line of the page with its blanks collapsed.
    QStringList lines;
    // layoutText keeps the page's lines apart, so each line can be compared whole instead of
    // searching the flowed text.
    for (const QString &line : pdftools::layoutText(pdf).split(QLatin1Char('\n')))
        lines << words(line);
    // A missing line yields a marker that fails the comparison and names the line sought.
    const auto lineWith = [&lines](const QString &start) {
        for (const QString &line : std::as_const(lines))
            if (line.startsWith(start))
                return line;
        return QStringLiteral("(no line %1)").arg(start);
    };
    EXPECT_EQ(lineWith(QStringLiteral("Nº Agente")), QStringLiteral("Nº Agente S-1 CUIT"));
    EXPECT_EQ(
        lineWith(QStringLiteral("Nº Registro")), QStringLiteral("Nº Registro Titular/Adscripto T"));
    // Certificates: none numbered, none issued or annulled.
    const qsizetype firstNumber = lines.indexOf(lineWith(QStringLiteral("Primer Nº")));
    ASSERT_GE(firstNumber, 0);
    ASSERT_LT(firstNumber + 1, lines.size());
    // The values sit on the line below the label: blank certificate numbers and zero issued and
    // annulled counts.
    EXPECT_EQ(lines.at(firstNumber + 1), QStringLiteral("0 0"));
    EXPECT_EQ(lineWith(QStringLiteral("Prot. A")), QStringLiteral("Prot. A 31 31 1 0"));
    // With no protocol B deeds the first and last numbers are left blank while the two counts
    // print 0.
    EXPECT_EQ(lineWith(QStringLiteral("Prot. B")), QStringLiteral("Prot. B 0 0"));
    // The trailing "/" with nothing around it shows the liquidation number and year left empty,
    // while the amount still prints as 34 with two decimals.
    EXPECT_TRUE(lineWith(QStringLiteral("A-31-2024-0"))
                    .contains(QRegularExpression(QStringLiteral("^A-31-2024-0 13 34[.,]00 /$"))))
        << lineWith(QStringLiteral("A-31-2024-0")).toStdString();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

// The pages drawn, kept as pictures.
class KeptPages : public report::PageSink
{
public:
    // The sink holds a reference, so the list must outlive every page the printout adds.
    explicit KeptPages(QList<QPicture> &pages)
        : m_pages(pages)
    { }
    // Answering Yes without using the name lets printing go on with no file written.
    Opened open(const QString &) override { return Opened::Yes; }
    bool addPage(const QPicture &page) override
    {
        m_pages << page;
        return true;
    }
    bool finish() override { return true; }

private:
    QList<QPicture> &m_pages;
};

// No PDF is read here, so this test does not need the poppler tools.
TEST_F(FormPrintoutTest, TheHeaderTextsStayInsideTheirFrames)
{
    declaration(0, "1000.5");
    QList<QPicture> pages;
    // Every destination now draws into KeptPages; the factory is cleared right after printing,
    // while pages is still alive.
    report::setSinkFactory(
        [&pages](report::Destination, const report::PageFormat &, const report::PrinterSetup &) {
            return std::make_unique<KeptPages>(pages);
        });
    print();
    report::setSinkFactory({});
    ASSERT_EQ(pages.size(), 1);
    // 794 by 1123 pixels is A4 at 96 dpi, the same page the other tests measure against.
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawPicture(0, 0, pages[0]);
    painter.end();
    // The centre frame runs from x 279 to 543 and the header's texts lie between 297 and 526:
    // a gap of white on each side of them, under the titles' rows.
    const auto inked = [&](int fromX, int toX, int fromY, int toY) {
        // Pixels with gray below 200 count as ink, so faint light edges are ignored.
        int n = 0;
        for (int y = fromY; y <= toY; ++y)
            for (int x = fromX; x <= toX; ++x)
                n += qGray(page.pixel(x, y)) < 200;
        return n;
    };
    // These strips lie between the frame lines and the texts across the header rows; any ink there
    // means a text ran past its gap.
    EXPECT_EQ(inked(282, 295, 30, 160), 0);
    EXPECT_EQ(inked(528, 540, 30, 160), 0);
    // The titles are there.
    EXPECT_GT(inked(299, 524, 33, 55), 100);
    EXPECT_GT(inked(297, 526, 133, 154), 100);
}

TEST_F(FormPrintoutTest, BlocksNeverSplitAndEveryPageCarriesItsHeaderAndFoot)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    // A4 at 96 dpi: the page length is 1066. The header, agent, period and payments heading end
    // at 632; the closing block (319) fits after four payment rows of 28 (744), not after five;
    // fifteen rows fit on the first page, the sixteenth begins the second.
    struct Case
    {
        int payments;
        int pages;
        bool closingOnFirst;
        int lastRowOnPage;
    } cases[] = { { 4, 1, true, 1 }, { 5, 2, false, 1 }, { 15, 2, false, 1 }, { 16, 2, false, 2 } };
    for (const Case &c : cases) {
        for (int n = 0; n < c.payments; ++n)
            slip(0, 100 + n, 500 + n, "10", *Date::fromYmd(2024, 9, 2));
        // A nonzero payments amount is needed, since with 0 the payments part is left out even
        // when slips exist.
        declaration(0, "5", "10");
        // Removing the file makes the page count belong to this case's run alone.
        QFile::remove(pdf);
        print();
        ASSERT_EQ(pdftools::pageCount(pdf), c.pages) << c.payments;
        const QString first = words(pdftools::text(pdf, 1, 1));
        const QString last = words(pdftools::text(pdf, c.pages, c.pages));
        EXPECT_EQ(first.contains("MONTO A DEPOSITAR"), c.closingOnFirst) << c.payments;
        EXPECT_TRUE(last.contains("MONTO A DEPOSITAR")) << c.payments;
        const QString lastRow = QStringLiteral("A-%1-2024-0").arg(100 + c.payments - 1);
        EXPECT_TRUE(words(pdftools::text(pdf, c.lastRowOnPage, c.lastRowOnPage)).contains(lastRow))
            << c.payments;
        for (int p = 1; p <= c.pages; ++p) {
            const QString page = words(pdftools::text(pdf, p, p));
            EXPECT_TRUE(page.contains("F-0184")) << c.payments << " page " << p;
            EXPECT_TRUE(page.contains("Kolva version de prueba")) << c.payments << " page " << p;
        }
        if (c.pages > 1) {
            // The payments heading is not repeated, and the continuation has no agent block.
            const QString second = words(pdftools::text(pdf, 2, 2));
            EXPECT_FALSE(second.contains("Detalle de Pagos Anticipados")) << c.payments;
            EXPECT_FALSE(second.contains("Apellido y Nombre")) << c.payments;
        }
        // Clearing the deeds and declarations keeps each case's slips from adding to the next.
        tdb.db().execute("DELETE FROM PERCABE");
        tdb.db().execute("DELETE FROM DECLARA");
    }
}

TEST_F(FormPrintoutTest, NoActivityOriginalsRectificationsAndAMissingDeclaration)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    // A zero deposit is what brings the no-activity banner on sequence 0.
    declaration(0, "0");
    // Sequence 3 is printed as a rectification, and a negative deposit is expected to print as -5
    // with two decimals.
    declaration(3, "-5");
    // Payments amount 0: no payments part even with a slip.
    slip(0, 30, 12, "200", *Date::fromYmd(2024, 9, 20));

    print(0);
    QString t = words(pdftools::text(pdf));
    EXPECT_TRUE(t.contains("*** SIN MOVIMIENTO ***")) << t.toStdString();
    EXPECT_FALSE(t.contains("Detalle de Pagos Anticipados"));
    EXPECT_FALSE(t.contains("Rectificativa"));

    QFile::remove(pdf);
    print(3);
    t = words(pdftools::text(pdf));
    EXPECT_TRUE(t.contains("Presentación : Rectificativa")) << t.toStdString();
    EXPECT_TRUE(t.contains("Periodo 9 / 2024 -3"));
    EXPECT_TRUE(t.contains(QRegularExpression("-5[.,]00"))) << t.toStdString();
    EXPECT_FALSE(t.contains("S I N"));

    // No such declaration: the page header and the closing block with zero amounts only.
    QFile::remove(pdf);
    // Sequence 5 has no declaration row, yet one page is still expected.
    print(5);
    ASSERT_EQ(pdftools::pageCount(pdf), 1);
    t = words(pdftools::text(pdf));
    EXPECT_TRUE(t.contains("MONTO A DEPOSITAR"));
    EXPECT_TRUE(t.contains(QRegularExpression("0[.,]00")));
    // Without a declaration neither the presentation line nor the place line is printed.
    EXPECT_FALSE(t.contains("Presentación :"));
    EXPECT_FALSE(t.contains("Santa Fe"));
    EXPECT_TRUE(t.contains("Kolva version de prueba"));

    // A cancelled prompt leaves no file behind.
    cancel = true;
    QFile::remove(pdf);
    print(0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(FormPrintoutTest, EveryPageCarriesTheLogoOfThePicturesFolder)
{
    if (!pdftools::available() || !pdftools::imagesAvailable())
        GTEST_SKIP() << "poppler tools missing";
    usePicturesFolder();
    // Sixteen payment rows force a second page, as traced in the page-break cases, so the logo is
    // checked on two pages.
    for (int n = 0; n < 16; ++n)
        slip(0, 100 + n, 500 + n, "10", *Date::fromYmd(2024, 9, 2));
    declaration(0, "5", "10");
    print();
    ASSERT_EQ(pdftools::pageCount(pdf), 2);
    expectPictureOnEveryPage("logof2.jpg");
}
