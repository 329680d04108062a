/*
 * Tests how QVRView sends a report to a printer, a preview window or a file. The fixture replaces
 * the file and printer choosers with lambdas that count calls and answer from fields. It can also
 * replace the sink factory with RecordingSink, which logs into SinkLog and fails on request, while
 * ScriptedMessages collects every message shown. Every report follows the same order: attributes,
 * QVPrintInit and QVSetDocName in startReport; then pages and drawing; then QVEndPage,
 * QVEndDocument and QVEndPrinter in endReport. TearDown resets all hooks and closes the preview
 * windows that are still open.
 */
#include "platform/report/output_choice.h"
#include "platform/report/page_sink.h"
#include "platform/report/preview_window.h"
#include "runtime/report/qv_rprin_mod.h"
#include "runtime/report/qvrview.h"
#include "support/pdf_tools.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what reaches the destination, and can fail where a test asks.
struct SinkLog
{
    // Events are kept in call order, so tests can compare the exact sequence of open, page,
    // finish, deliver and discard.
    QStringList events;
    QList<QPicture> pages;
    // Pages are counted from 1, so the default 0 never matches and no page fails.
    int failOnPage = 0; // the n-th page end fails
    bool failOpen = false;
};

class RecordingSink : public report::PageSink
{
public:
    explicit RecordingSink(SinkLog &log)
        : m_log(log)
    { }
    // The open event is logged even when opening fails. m_error carries the text that the report's
    // failure message quotes.
    Opened open(const QString &name) override
    {
        m_log.events << QStringLiteral("open ") + name;
        if (m_log.failOpen) {
            m_error = QStringLiteral("Destino no disponible.");
            return Opened::Failed;
        }
        return Opened::Yes;
    }
    bool addPage(const QPicture &page) override
    {
        // The count goes up before the failure check, so a failed page still logs its own "page n"
        // and the next attempt is numbered after it. Only successful pages are stored.
        ++m_attempts;
        m_log.events << QStringLiteral("page %1").arg(m_attempts);
        if (m_attempts == m_log.failOnPage) {
            m_error = QStringLiteral("Disco lleno.");
            return false;
        }
        m_log.pages << page;
        return true;
    }
    bool finish() override
    {
        m_log.events << QStringLiteral("finish");
        return true;
    }
    void deliver() override { m_log.events << QStringLiteral("deliver"); }
    void discard() override { m_log.events << QStringLiteral("discard"); }

private:
    // The sink holds a reference into the fixture, so the log outlives each sink the factory
    // creates.
    SinkLog &m_log;
    int m_attempts = 0;
};

class ReportOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The lambdas read fileAnswer and printerAnswer when they are called, so a test can change
        // the answer after SetUp. An empty file answer or a false printer answer cancels the
        // report.
        report::setFileChooser([this](const QString &suggested) {
            ++fileAsked;
            suggestedPath = suggested;
            return fileAnswer;
        });
        report::setPrinterChooser([this](QPrinter &printer) {
            ++printerAsked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
            return printerAnswer;
        });
        fileAnswer = dir.filePath(QStringLiteral("informe.pdf"));
    }

    void TearDown() override
    {
        report::setFileChooser({});
        report::setPrinterChooser({});
        report::setSinkFactory({});
        // processEvents lets the closes take effect before the next test looks at the open
        // windows.
        for (auto *w : report::PreviewWindow::openWindows())
            w->close();
        QApplication::processEvents();
    }

    void useRecordingSink()
    {
        report::setSinkFactory(
            [this](report::Destination, const report::PageFormat &, const report::PrinterSetup &) {
                return std::make_unique<RecordingSink>(log);
            });
    }

    // Steps every report takes before drawing; gives QVSetDocName's result.
    int32_t startReport(const QString &code, const QString &title)
    {
        QVRView &v = ReportViewer();
        v.QVAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const int32_t dest = QVRView::DestinationNumber(code);
        QV_RPRIN_MOD::SetReportLanguage(QStringLiteral("spa"));
        int32_t px = 96, py = 96;
        // px and py go in as 96 and come back as the page size in pixels, 794 x 1123 in these
        // tests.
        v.QVPrintInit(dest, px, py, QStringLiteral("QVPRN.INI"), QString(), QString(), 2, 1, 9,
            16838, 11906, 0, 1, 1, 0, 1, 1);
        pageHeight = py;
        pageWidth = px;
        const int32_t named = v.QVSetDocName(title);
        // 0 means a chooser was cancelled or the start failed. QVEndPrinter still runs so that the
        // viewer is left closed.
        if (named == 0) {
            v.QVEndPrinter();
            return 0;
        }
        v.LineHeight = 19;
        v.PageLines = QVRView::PageBottom(py, 19);
        v.Output = code;
        return named;
    }

    void text(const QString &t, int top, int size = 10, bool bold = false)
    {
        QVRView &v = ReportViewer();
        v.QVAttris(QStringLiteral("Calibri"), size, bold, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // The bottom is top + 19, one LineHeight.
        v.QVDrawText(t, 40, top, 750, top + 19, 256);
    }

    void endReport()
    {
        QVRView &v = ReportViewer();
        v.QVEndPage();
        v.QVEndDocument();
        v.QVEndPrinter();
    }

    // A small declaration-like report of two pages.
    void drawSampleReport()
    {
        QVRView &v = ReportViewer();
        // Each QVNewPage ends the open page first, so two new pages plus endReport give exactly
        // two pages.
        v.QVNewPage();
        text(QStringLiteral("Declaración Jurada Mensual"), 40, 14, true);
        v.QvDrawRect(40, 70, 750, 110, 1, 0, 0, 0, 1, 230, 230, 230);
        text(QStringLiteral("Nº de agente: S-000123"), 80);
        v.QvDrawLine(40, 120, 750, 120, 1, 0, 0, 0);
        v.QVNewPage();
        text(QStringLiteral("Detalle de Operaciones"), 40, 12, true);
        text(QStringLiteral("Página 2"), 80);
        endReport();
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    SinkLog log;
    QString fileAnswer;
    QString suggestedPath;
    bool printerAnswer = true;
    int fileAsked = 0;
    int printerAsked = 0;
    int32_t pageHeight = 0;
    int32_t pageWidth = 0;
};

TEST_F(ReportOutputTest, DestinationCodesPickPrinterPreviewOrFile)
{
    struct Case
    {
        const char *code;
        int32_t number;
    };
    // Only "PRN" and "SCR" have their own numbers, and every other code, empty included, falls
    // back to 2, the file.
    for (const Case &c : { Case { "PRN", 0 }, Case { "SCR", 1 }, Case { "FIL", 2 }, Case { "", 2 },
             Case { "XYZ", 2 } })
        EXPECT_EQ(QVRView::DestinationNumber(QString::fromLatin1(c.code)), c.number) << c.code;

    // Each code reaches its own destination.
    ASSERT_EQ(startReport(QStringLiteral("PRN"), QStringLiteral("Nomenclador")), 1);
    drawSampleReport();
    EXPECT_EQ(printerAsked, 1);
    EXPECT_EQ(fileAsked, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("printed.pdf"))));

    ASSERT_EQ(startReport(QString(), QStringLiteral("Constancia")), 1);
    drawSampleReport();
    EXPECT_EQ(fileAsked, 1);
    // The suggested file name is the report title with ".pdf".
    EXPECT_TRUE(suggestedPath.endsWith(QStringLiteral("Constancia.pdf")))
        << suggestedPath.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fileAnswer));

    // IsAlive is 0 until a preview window exists, above 0 while it stays open, and 0 again once it
    // is closed.
    EXPECT_EQ(ReportViewer().IsAlive().toInt64(), 0);
    ASSERT_EQ(startReport(QStringLiteral("SCR"), QStringLiteral("Pago Adelantado")), 1);
    drawSampleReport();
    EXPECT_EQ(fileAsked, 1);
    EXPECT_EQ(printerAsked, 1);
    const auto windows = report::PreviewWindow::openWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first()->pageCount(), 2);
    EXPECT_GT(ReportViewer().IsAlive().toInt64(), 0);
    // The preview lives on by itself until the user closes it; then a waiting shutdown may end.
    windows.first()->close();
    EXPECT_EQ(ReportViewer().IsAlive().toInt64(), 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(ReportOutputTest, PageHeightAndPageBottomFigures)
{
    useRecordingSink();
    ASSERT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Nomenclador")), 1);
    EXPECT_EQ(pageHeight, 1123);
    EXPECT_EQ(pageWidth, 794);
    endReport();

    struct Case
    {
        int height, lineHeight, lines, lastLine, bottom;
    };
    // Every case fits bottom = min(lastLine × lineHeight, height − (lines − lastLine) ×
    // lineHeight). For 1123/15 that is min(1005, 1078) = 1005, and for 1049/15 it is min(1005,
    // 1004) = 1004.
    for (const Case &c : { Case { 1123, 15, 70, 67, 1005 }, Case { 1123, 19, 70, 67, 1066 },
             Case { 1123, 15, 60, 57, 855 }, Case { 1000, 15, 70, 67, 955 },
             Case { 1050, 15, 70, 67, 1005 }, Case { 1049, 15, 70, 67, 1004 } })
        EXPECT_EQ(QVRView::PageBottom(c.height, c.lineHeight, c.lines, c.lastLine), c.bottom)
            << c.height << "/" << c.lineHeight;
}

TEST_F(ReportOutputTest, NewPageEndsTheOpenPageFirst)
{
    useRecordingSink();
    ASSERT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Detalle")), 1);
    QVRView &v = ReportViewer();
    // The sink is already open after startReport, so the first new page logs nothing and the
    // second one ends page 1.
    EXPECT_EQ(v.QVNewPage(), 1);
    text(QStringLiteral("uno"), 40);
    EXPECT_EQ(v.QVNewPage(), 1);
    EXPECT_EQ(
        log.events, (QStringList { QStringLiteral("open Detalle"), QStringLiteral("page 1") }));
    text(QStringLiteral("dos"), 40);
    // After an explicit end of page, a new page only starts one.
    EXPECT_EQ(v.QVEndPage(), 1);
    EXPECT_EQ(v.QVNewPage(), 1);
    // After QVEndPage logged page 2, the following QVNewPage starts a page without ending another.
    EXPECT_EQ(log.events.size(), 3);
    endReport();
    EXPECT_EQ(log.events.mid(3),
        (QStringList {
            QStringLiteral("page 3"), QStringLiteral("finish"), QStringLiteral("deliver") }));
}

TEST_F(ReportOutputTest, SampleReportToFileIsTwoA4PagesWithItsTexts)
{
    ASSERT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Presentación DDJJ")), 1);
    drawSampleReport();
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(fileAnswer));
    if (!pdftools::available())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    const QString info = pdftools::info(fileAnswer);
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    const QString first = pdftools::text(fileAnswer, 1, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Declaración Jurada Mensual")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Nº de agente: S-000123"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Detalle")));
    const QString second = pdftools::text(fileAnswer, 2, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Detalle de Operaciones")));
    EXPECT_TRUE(second.contains(QStringLiteral("Página 2")));
}

TEST_F(ReportOutputTest, CancelledDestinationEndsQuietly)
{
    fileAnswer.clear();
    EXPECT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Constancia")), 0);
    printerAnswer = false;
    EXPECT_EQ(startReport(QStringLiteral("PRN"), QStringLiteral("Constancia")), 0);
    EXPECT_EQ(fileAsked, 1);
    EXPECT_EQ(printerAsked, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportOutputTest, FileThatCannotBeWrittenIsShownAndStopsTheReport)
{
    // The folder does not exist, so the file cannot be created and the start fails with one
    // message that names the title and the path.
    fileAnswer = dir.filePath(QStringLiteral("no/such/folder/informe.pdf"));
    EXPECT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Nomenclador")), 0);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("No se pudo iniciar el informe \"Nomenclador\".")));
    EXPECT_TRUE(messages.texts().first().contains(fileAnswer));
    // A report that goes on anyway draws nothing and nothing more is shown.
    QVRView &v = ReportViewer();
    // Once the start has failed, every later call returns 0 and adds no further message.
    EXPECT_EQ(v.QVNewPage(), 0);
    EXPECT_EQ(v.QVDrawText(QStringLiteral("x"), 0, 0, 100, 20, 0), 0);
    EXPECT_EQ(v.QVEndPrinter(), 0);
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(ReportOutputTest, FailedPageEndStopsTheReportAndKeepsTheNextPageOffTheOldOne)
{
    useRecordingSink();
    log.failOnPage = 2;
    ASSERT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Detalle")), 1);
    QVRView &v = ReportViewer();
    EXPECT_EQ(v.QVNewPage(), 1);
    text(QStringLiteral("uno"), 40);
    EXPECT_EQ(v.QVNewPage(), 1);
    text(QStringLiteral("dos"), 40);
    // The sink refuses page 2. From then on the viewer is stopped, drawing returns 0, no page 3 is
    // attempted, and the sink is discarded instead of delivered.
    EXPECT_EQ(v.QVNewPage(), 0); // ending page 2 fails
    EXPECT_TRUE(v.Stopped());
    // What the report draws next lands nowhere: not on page 2, not on a new page.
    EXPECT_EQ(v.QVDrawText(QStringLiteral("tres"), 40, 40, 700, 60, 256), 0);
    EXPECT_EQ(v.QvDrawLine(0, 0, 100, 100, 1, 0, 0, 0), 0);
    EXPECT_EQ(v.QVNewPage(), 0);
    EXPECT_EQ(v.QVEndPage(), 0);
    EXPECT_EQ(v.QVEndDocument(), 0);
    EXPECT_EQ(v.QVEndPrinter(), 0);
    EXPECT_EQ(log.pages.size(), 1);
    EXPECT_FALSE(log.events.contains(QStringLiteral("page 3")));
    EXPECT_FALSE(log.events.contains(QStringLiteral("deliver")));
    EXPECT_TRUE(log.events.contains(QStringLiteral("discard")));
    ASSERT_EQ(messages.texts().size(), 1);
    // The message is built from the page number and title, then the sink's error text, then the
    // stop notice, and it is shown with the critical icon.
    EXPECT_EQ(messages.texts().first(),
        QStringLiteral("No se pudo terminar la página 2 del informe \"Detalle\".\n"
                       "Disco lleno.\nEl informe se ha detenido."));
    EXPECT_EQ(messages.shown().first().icon, messages::Icon::Critical);
}

TEST_F(ReportOutputTest, FailedDocumentStartIsShown)
{
    useRecordingSink();
    log.failOpen = true;
    // The factory ignores the destination, so even "SCR" meets the failing open, and QVSetDocName
    // gives 0.
    EXPECT_EQ(startReport(QStringLiteral("SCR"), QStringLiteral("Constancia")), 0);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().first(),
        QStringLiteral("No se pudo iniciar el informe \"Constancia\".\n"
                       "Destino no disponible.\nEl informe se ha detenido."));
}

int colouredPixels(const QImage &image, const QRect &area, bool red)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool isRed = c.red() > 150 && c.green() < 100 && c.blue() < 100;
            const bool isDark = c.red() < 100 && c.green() < 100 && c.blue() < 100;
            n += red ? isRed : isDark;
        }
    }
    return n;
}

TEST_F(ReportOutputTest, AttributesApplyOnlyToTheTextsThatFollow)
{
    useRecordingSink();
    ASSERT_EQ(startReport(QStringLiteral("FIL"), QStringLiteral("Colores")), 1);
    QVRView &v = ReportViewer();
    v.QVNewPage();
    // QVAttris answers -1 in both calls. The second call differs only by 255 in its eighth
    // argument, which turns the next text red.
    EXPECT_EQ(v.QVAttris(QStringLiteral("Tahoma"), 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
    v.QVDrawText(QStringLiteral("MMMM"), 100, 100, 400, 130, 256);
    EXPECT_EQ(v.QVAttris(QStringLiteral("Tahoma"), 14, 1, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0), -1);
    v.QVDrawText(QStringLiteral("MMMM"), 100, 200, 400, 230, 256);
    endReport();
    ASSERT_EQ(log.pages.size(), 1);

    // The image matches the page size in pixels, so the recorded page can be replayed onto it at
    // 0,0.
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, log.pages.first());
    painter.end();
    const QRect first(100, 100, 300, 30), second(100, 200, 300, 30);
    EXPECT_GT(colouredPixels(image, first, false), 50);
    // The first text stays dark after the colour change, which shows that attributes affect only
    // the texts drawn after them.
    EXPECT_EQ(colouredPixels(image, first, true), 0);
    EXPECT_GT(colouredPixels(image, second, true), 50);
}

TEST(ReportViewerLanguage, SetLangLowerCasesTheCallersText)
{
    QString lang = QStringLiteral("SPA");
    // Both SetLang and SetReportLanguage lower-case the caller's own string in place; SetLang
    // answers 1.
    EXPECT_EQ(ReportViewer().SetLang(lang), 1);
    EXPECT_EQ(lang, QStringLiteral("spa"));
    QString viaModule = QStringLiteral("Spa");
    QV_RPRIN_MOD::SetReportLanguage(viaModule);
    EXPECT_EQ(viaModule, QStringLiteral("spa"));
}

} // namespace
