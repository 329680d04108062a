/*
 * Tests the report layer: paper sizes in output units, font family substitution, a ReportJob
 * drawing into a page sink, and the preview window's paging, zoom, print and save. ReportJob asks
 * a factory installed by setSinkFactory for its sink, so each fixture swaps in CollectingSink to
 * capture finished pages as QPictures, or to fail when a page is added. Pages are checked by
 * replaying them onto a white image and counting dark pixels. PreviewTest replaces the notice,
 * file and printer hooks with lambdas that record what the window says and asks, and resets every
 * hook in TearDown so no test sees another's.
 */
#include "platform/fonts/font_map.h"
#include "platform/report/page_sink.h"
#include "platform/report/preview_window.h"
#include "platform/report/report_job.h"

#include "platform/report/output_choice.h"
#include "support/home_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The expected sizes equal length and width scaled by ppi/1440, rounded: 16838 × 96 / 1440 =
// 1122.5 gives 1123, and 11906 gives 794. Orientation 2 swaps the two sides, and zero length and
// width take the size from the code alone.
TEST(PageFormat, PaperInOutputUnits)
{
    struct Case
    {
        int code, orientation, length, width, ppi;
        QSize units;
    };
    for (const Case &c : { Case { 9, 1, 16838, 11906, 96, QSize(794, 1123) },
             Case { 9, 2, 16838, 11906, 96, QSize(1123, 794) },
             Case { 9, 1, 0, 0, 72, QSize(595, 842) },
             Case { 256, 1, 14400, 7200, 96, QSize(480, 960) },
             Case { 1, 1, 0, 0, 96, QSize(816, 1056) } }) {
        // The same ppi goes in for both resolution arguments, so the expected sizes carry no
        // horizontal or vertical skew.
        const auto f = report::PageFormat::fromPrinterArguments(
            c.code, c.orientation, c.length, c.width, c.ppi, c.ppi);
        EXPECT_EQ(f.sizeInUnits(), c.units) << c.code << " " << c.orientation << " " << c.ppi;
    }
}

TEST(FontMap, OldFacesGetTheirInstalledStandIns)
{
    EXPECT_EQ(fonts::family(QStringLiteral("Calibri")), QStringLiteral("Carlito"));
    // Trailing spaces and letter case in the requested name do not change the result.
    EXPECT_EQ(fonts::family(QStringLiteral("CALIBRI ")), QStringLiteral("Carlito"));
    EXPECT_EQ(fonts::family(QStringLiteral("Tahoma")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fonts::family(QStringLiteral("MS Sans Serif")), QStringLiteral("DejaVu Sans"));
    // An empty name gets the same default as an unmapped old face.
    EXPECT_EQ(fonts::family(QString()), QStringLiteral("DejaVu Sans"));
    // A family with no mapping is returned as given.
    EXPECT_EQ(fonts::family(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
}

// Stands in for a real printer or file. Every open succeeds, and every page is appended to a list
// the fixture owns, so that list must outlive the sink.
class CollectingSink : public report::PageSink
{
public:
    explicit CollectingSink(QList<QPicture> &pages, bool failAdd = false)
        : m_pages(pages)
        , m_failAdd(failAdd)
    { }
    Opened open(const QString &) override { return Opened::Yes; }
    bool addPage(const QPicture &page) override
    {
        // In failing mode the page is not kept and the error text is set; the failure tests expect
        // ReportJob to report that text through errorText().
        if (m_failAdd) {
            m_error = QStringLiteral("sin papel");
            return false;
        }
        m_pages << page;
        return true;
    }
    bool finish() override { return true; }

private:
    QList<QPicture> &m_pages;
    bool m_failAdd;
};

class ReportJobTest : public ::testing::Test
{
protected:
    // Installs a factory that builds a fresh CollectingSink for each job, whatever the
    // destination, format or printer setup.
    void useSink(bool failAdd)
    {
        report::setSinkFactory([this, failAdd](report::Destination, const report::PageFormat &,
                                   const report::PrinterSetup &) {
            return std::make_unique<CollectingSink>(pages, failAdd);
        });
    }
    // An empty factory is put back because the installed lambda captures this, which no longer
    // exists after the fixture is destroyed.
    void TearDown() override { report::setSinkFactory({}); }
    QList<QPicture> pages;
};

TEST_F(ReportJobTest, DrawingNeedsAnOpenPage)
{
    useSink(false);
    report::ReportJob job(report::Destination::File, report::PageFormat());
    // Starting a page before startDocument fails the whole job, not just that call.
    EXPECT_FALSE(job.startPage()); // no document yet
    EXPECT_EQ(job.state(), report::ReportJob::State::Failed);

    report::ReportJob second(report::Destination::File, report::PageFormat());
    ASSERT_EQ(second.startDocument(QStringLiteral("x")), report::PageSink::Opened::Yes);
    EXPECT_TRUE(second.endPage()); // nothing open: nothing to end
    // Drawing with no page open is refused, but the job stays usable, as the successful deliver()
    // below shows.
    EXPECT_FALSE(second.drawLine(QPoint(0, 0), QPoint(10, 10), 1, Qt::black));
    ASSERT_TRUE(second.startPage());
    EXPECT_TRUE(second.drawLine(QPoint(0, 0), QPoint(10, 10), 1, Qt::black));
    // A missing image file makes only this call fail: deliver() still succeeds and the page still
    // arrives.
    EXPECT_FALSE(second.drawBitmap(QStringLiteral("/no/such/logo.jpg"), QRect(0, 0, 10, 10)));
    EXPECT_TRUE(second.deliver());
    EXPECT_EQ(pages.size(), 1);
}

TEST_F(ReportJobTest, AFailedPageEndClosesThePage)
{
    useSink(true);
    report::ReportJob job(report::Destination::File, report::PageFormat());
    job.startDocument(QStringLiteral("x"));
    ASSERT_TRUE(job.startPage());
    // Starting the second page first ends the open one. The sink refuses that page, so the job
    // fails and closes the page instead of leaving it open.
    EXPECT_FALSE(job.startPage());
    EXPECT_TRUE(job.failed());
    EXPECT_FALSE(job.pageOpen());
    EXPECT_EQ(job.errorText(), QStringLiteral("sin papel"));
    // Once the job has failed, every later draw and deliver() is refused.
    EXPECT_FALSE(job.drawText(QStringLiteral("t"), QRect(0, 0, 10, 10), 0, {}));
    EXPECT_FALSE(job.deliver());
}

// The page replayed on a white image of its own size, one pixel a unit.
QImage rendered(const QPicture &page, QSize size = QSize(794, 1123))
{
    // The default size equals the 794 × 1123 units of the first paper case at 96 ppi.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, page);
    painter.end();
    return image;
}

// Inked pixels of the rows top..bottom that lie left of left or right of right.
int inkOutside(const QImage &image, int left, int top, int right, int bottom)
{
    // Passing left 0 and right -1 puts every column outside the box, so the call then counts all
    // the ink in the band.
    int n = 0;
    // Two extra rows above and below catch glyphs that spill just past the box's top or bottom
    // edge. The range is clamped to the image.
    for (int y = std::max(0, top - 2); y <= std::min(image.height() - 1, bottom + 2); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x < left || x > right) && qGray(image.pixel(x, y)) < 200)
                ++n;
    return n;
}

TEST_F(ReportJobTest, ATextWiderThanItsBoxIsSetSmallerToStayInside)
{
    useSink(false);
    struct Case
    {
        const char *text;
        const char *font;
        int size;
        bool bold;
        // Built from two corner points, so right() and bottom() are the given corners themselves.
        QRect box; // left, top, right, bottom
        int align;
    } cases[] = {
        // The form's titles in the face that stands in for the one they were drawn for.
        { "DECLARACION JURADA", "Tahoma", 14, true, QRect(QPoint(299, 33), QPoint(524, 55)), 256 },
        { "ESCRIBANOS PÚBLICOS", "Tahoma", 14, true, QRect(QPoint(297, 133), QPoint(526, 154)),
            256 },
        { "1234567890.00", "Calibri", 12, false, QRect(QPoint(620, 300), QPoint(660, 318)), 258 },
        { "Centrado y largo", "Calibri", 12, true, QRect(QPoint(100, 400), QPoint(150, 418)), 257 },
        // A text that fits keeps its size and place.
        { "Hoja", "Calibri", 12, false, QRect(QPoint(606, 500), QPoint(700, 518)), 256 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The sink appends to the fixture's list, so it is emptied for each case and the page
        // checked is always this case's only page.
        pages.clear();
        report::ReportJob job(report::Destination::File, report::PageFormat());
        job.startDocument(QStringLiteral("x"));
        ASSERT_TRUE(job.startPage());
        report::TextAttributes a;
        a.fontName = QString::fromLatin1(c.font);
        a.size = c.size;
        a.bold = c.bold;
        ASSERT_TRUE(job.drawText(QString::fromUtf8(c.text), c.box, c.align, a));
        ASSERT_TRUE(job.deliver());
        ASSERT_EQ(pages.size(), 1);
        const QImage page = rendered(pages[0]);
        // No ink may fall outside the box's columns; the next check makes sure the text was still
        // drawn.
        EXPECT_EQ(inkOutside(page, c.box.left(), c.box.top(), c.box.right(), c.box.bottom()), 0);
        // Still there, and not shrunk to nothing.
        EXPECT_GT(inkOutside(page, 0, c.box.top(), -1, c.box.bottom()), 40);
    }
}

// Darkest pixels in a grab: the page's text, not the desk or the shadow.
int blackPixels(const QImage &image)
{
    // A gray threshold of 60 keeps only near-black text pixels and drops gray page edges or
    // shadows.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 60;
    return n;
}

TEST_F(ReportJobTest, PreviewShowsEveryPageWithNavigationAndZoom)
{
    useSink(false);
    report::ReportJob job(report::Destination::File, report::PageFormat());
    job.startDocument(QStringLiteral("x"));
    report::TextAttributes a;
    a.fontName = QStringLiteral("Calibri");
    a.size = 14;
    a.bold = true;
    for (int i = 0; i < 3; ++i) {
        job.startPage();
        // The page's first drawing is a text: it must show though nothing set its pen before.
        job.drawText(
            QStringLiteral("Página %1").arg(i + 1), QRect(QPoint(40, 40), QPoint(700, 70)), 256, a);
    }
    job.deliver();
    ASSERT_EQ(pages.size(), 3);

    auto *window = new report::PreviewWindow(QStringLiteral("Prueba"), pages);
    window->show();
    EXPECT_EQ(report::PreviewWindow::openCount(), 1);
    EXPECT_EQ(window->pageCount(), 3);
    // The zoom is fixed before the grab so the amount of text visible in the viewport does not
    // depend on any default zoom.
    window->setZoom(1.0);
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("previewScroll"));
    ASSERT_TRUE(scroll);
    EXPECT_GT(blackPixels(scroll->viewport()->grab().toImage()), 20);

    auto *pageBox = window->findChild<QSpinBox *>(QStringLiteral("previewPage"));
    ASSERT_TRUE(pageBox);
    // currentPage() counts from 0 while the spin box shows pages from 1, so moving to the second
    // page gives 1 and 2.
    window->nextPage();
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(pageBox->value(), 2);
    window->lastPage();
    window->nextPage(); // stays on the last
    EXPECT_EQ(window->currentPage(), 2);
    // Setting the spin box moves the view as well: its value 1 is page index 0.
    pageBox->setValue(1);
    EXPECT_EQ(window->currentPage(), 0);
    // previousPage() on the first page stays there, just as nextPage() stays on the last.
    window->previousPage();
    EXPECT_EQ(window->currentPage(), 0);

    window->zoomIn();
    // From 1.0, one zoomIn() gives 1.25 and two zoomOut() calls give 0.75, so each step is 0.25
    // here.
    EXPECT_DOUBLE_EQ(window->zoom(), 1.25);
    window->zoomOut();
    window->zoomOut();
    EXPECT_DOUBLE_EQ(window->zoom(), 0.75);
    window->fitPage();
    const double whole = window->zoom();
    window->fitWidth();
    // For these pages, fitting the width needs a larger zoom than fitting the whole page.
    EXPECT_GT(window->zoom(), whole);

    window->close();
    // openCount() tracks shown preview windows: 1 after show(), 0 after close().
    EXPECT_EQ(report::PreviewWindow::openCount(), 0);
}

// A preview of three pages, as a report leaves it, whose notices are collected.
class PreviewTest : public ReportJobTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Failure notices get an "ERROR: " prefix so that tests can tell them from plain notices
        // with one string compare.
        report::setPreviewNotice([this](const QString &text, bool failure) {
            notices << (failure ? QStringLiteral("ERROR: ") : QString()) + text;
        });
        // Records only the file name of each suggestion and answers with chosen; an empty chosen
        // makes the window treat the save as cancelled.
        report::setFileChooser([this](const QString &suggested) {
            suggestions << QFileInfo(suggested).fileName();
            return chosen;
        });
        // The three pages are drawn straight into pictures, without a ReportJob, each with its own
        // page number.
        for (int i = 0; i < 3; ++i) {
            QPicture page;
            QPainter p(&page);
            p.drawText(QRect(40, 40, 600, 30), QStringLiteral("Hoja %1").arg(i + 1));
            p.end();
            shown << page;
        }
        window = new report::PreviewWindow(QStringLiteral("Nomenclador"), shown);
        window->show();
        QApplication::setActiveWindow(window);
        // Lets the window show and become active before tests send it key presses.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Only closes the window if a test has not already closed it, as the Esc test does.
        if (report::PreviewWindow::openCount() > 0)
            window->close();
        report::setPreviewNotice({});
        report::setFileChooser({});
        report::setPrinterChooser({});
        // Chains to the base TearDown last, which also clears any sink factory a test installed.
        ReportJobTest::TearDown();
    }
    void press(const char *button)
    {
        auto *b = window->findChild<QToolButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        // A button with no text would still click, so this also checks it is visible to a user as
        // a labelled control.
        EXPECT_FALSE(b->text().isEmpty()) << button;
        b->click();
    }

    QTemporaryDir dir;
    QList<QPicture> shown;
    QStringList notices;
    QStringList suggestions;
    QString chosen;
    report::PreviewWindow *window = nullptr;
};

TEST_F(PreviewTest, PrintSendsEveryPageToThePrinterTheUserPicks)
{
    QList<report::Destination> asked;
    report::setSinkFactory([this, &asked](report::Destination d, const report::PageFormat &,
                               const report::PrinterSetup &) {
        asked << d;
        return std::make_unique<CollectingSink>(pages);
    });
    press("previewPrintButton");
    // The shortcut prints a second time, so two printer requests and three pages each make six
    // pages.
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(asked,
        (QList<report::Destination> {
            report::Destination::Printer, report::Destination::Printer }));
    EXPECT_EQ(pages.size(), 6);
    EXPECT_TRUE(notices.isEmpty());
    // Printing leaves the preview open on the page it showed.
    EXPECT_EQ(report::PreviewWindow::openCount(), 1);

    // A printer that stops part-way is told, and the preview stays.
    pages.clear();
    // A failing sink makes print() return false and shows the sink's own error once as a failure
    // notice.
    useSink(true);
    EXPECT_FALSE(window->print());
    EXPECT_EQ(notices, QStringList { QStringLiteral("ERROR: sin papel") });
    EXPECT_EQ(report::PreviewWindow::openCount(), 1);

    // Cancelling the print dialog prints nothing and says nothing.
    report::setSinkFactory({});
    notices.clear();
    int dialogs = 0;
    report::setPrinterChooser([&](QPrinter &) {
        ++dialogs;
        return false;
    });
    EXPECT_FALSE(window->print());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(PreviewTest, SaveWritesThePdfAndSaysWhereItWent)
{
    // The chosen name has no extension; the test expects ".pdf" to be added to it.
    chosen = dir.filePath(QStringLiteral("mi nomenclador"));
    press("previewSaveButton");
    const QString written = chosen + QStringLiteral(".pdf");
    // The suggested name is the window title with ".pdf" added.
    EXPECT_EQ(suggestions, QStringList { QStringLiteral("Nomenclador.pdf") });
    ASSERT_TRUE(QFileInfo(written).isFile());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Checks that the file starts with the PDF header, not just that it exists.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("mi nomenclador.pdf")))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(dir.path())))
        << notices[0].toStdString();
    EXPECT_FALSE(notices[0].startsWith(QStringLiteral("ERROR")));

    struct Case
    {
        const char *why;
        QString path;
        const char *notice; // empty: nothing is said
    };
    const Case cases[] = {
        { "cancelled", QString(), "" },
        { "folder missing", dir.filePath(QStringLiteral("no/such/folder/x.pdf")),
            "ERROR: No se puede escribir el archivo" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        notices.clear();
        chosen = c.path;
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        // An empty notice text means the case expects no notice at all.
        if (*c.notice) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].startsWith(QString::fromUtf8(c.notice)))
                << notices[0].toStdString();
        } else {
            EXPECT_TRUE(notices.isEmpty());
        }
        // One suggestion from the first save, plus one for each case so far: the first case
        // expects 2 and the second 3.
        EXPECT_EQ(suggestions.size(), 1 + (&c - cases) + 1);
    }
    // Neither the cancelled save nor the failed one left a file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
        QStringList { QStringLiteral("mi nomenclador.pdf") });
}

TEST_F(PreviewTest, SaveProposesTheDocumentsFolderOrElseTheHomeFolder)
{
    // Once this object exists, the test requires the documents location to fall inside the
    // temporary folder.
    HomeFolder at(dir.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(dir.path()));
    QStringList proposed;
    report::setFileChooser([&proposed](const QString &suggested) {
        proposed << suggested;
        return QString();
    });
    // The documents folder does not exist yet, so the first proposal is in the home folder; after
    // mkpath the second proposal is in documents.
    press("previewSaveButton");
    ASSERT_TRUE(QDir().mkpath(documents));
    press("previewSaveButton");
    EXPECT_EQ(proposed,
        (QStringList { QDir(dir.path()).filePath(QStringLiteral("Nomenclador.pdf")),
            QDir(documents).filePath(QStringLiteral("Nomenclador.pdf")) }));
    // The chooser returns an empty path, so both saves are cancels and no notice is shown.
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(PreviewTest, EscClosesThePreview)
{
    // Moving off the first page first shows that Esc closes the window from any page, not only
    // from the start.
    window->nextPage();
    QTest::keyClick(
        window->findChild<QScrollArea *>(QStringLiteral("previewScroll")), Qt::Key_Escape);
    // Closing is handled through the event loop, so events are processed before openCount() is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(report::PreviewWindow::openCount(), 0);
}

} // namespace
