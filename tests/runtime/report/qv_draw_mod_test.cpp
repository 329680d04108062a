/*
 * Tests the QV_DRAW_MOD drawing helpers. They cover aspect fitting, line splitting and text output
 * through the shared printer, bevelled frames drawn on a QImage, reading INI settings and escaping
 * in HTML export. PrinterDrawingTest points the single Printer() instance at a PDF in a temporary
 * folder, with a fixed font. It calls killDoc before and after each test so that no document state
 * carries over. Text that reaches the PDF is read back with pdftools, and those checks are skipped
 * when the tool is missing.
 */
#include "runtime/report/qv_draw_mod.h"
#include "support/pdf_tools.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DrawFitAspect, KeepsThePictureProportions)
{
    struct Case
    {
        int16_t l, t, r, b;
        double w, h;
        int16_t r2, b2;
    };
    // Wide case: the box is 100 wide, so the bottom becomes 0 + 100*100/200 = 50. Third case: the
    // box is 100x50 and the picture ratio is 4, so b = 20 + 100*100/400 = 45. Last case: b = 3*1/2
    // = 1.5, which becomes 2.
    const Case cases[] = {
        { 0, 0, 100, 100, 200, 100, 100, 50 }, // wide picture: bottom moves up
        { 0, 0, 100, 100, 100, 200, 50, 100 }, // tall picture: right moves in
        { 10, 20, 110, 70, 400, 100, 110, 45 }, // width exceeds by more
        { 0, 0, 100, 100, 50, 50, 100, 100 }, // same shape: right recomputed, unchanged
        { 0, 0, 3, 10, 2, 1, 3, 2 }, // 1.5 rounds to the even 2
    };
    for (const Case &c : cases) {
        int16_t l = c.l, t = c.t, r = c.r, b = c.b;
        QV_DRAW_MOD::FitAspect(l, t, r, b, c.w, c.h);
        EXPECT_EQ(r, c.r2) << c.w << "x" << c.h;
        EXPECT_EQ(b, c.b2) << c.w << "x" << c.h;
        // Left and top are the anchor: only the right and bottom edges ever change in these cases.
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(t, c.t);
    }
}

class PrinterDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Printer() hands back one shared object, so SetUp has to reset its document, output and
        // font, or an earlier test's state would leak in.
        auto &p = QV_DRAW_MOD::Printer();
        p.killDoc();
        p.printer().setOutputFormat(QPrinter::PdfFormat);
        p.printer().setOutputFileName(pdf);
        p.fontName = QStringLiteral("Tahoma");
        p.fontSize = 10;
        p.fontBold = false;
    }
    void TearDown() override { QV_DRAW_MOD::Printer().killDoc(); }

    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("prn.pdf"));
    // A lower-case code still reaches the printer here, while "SCR" gets nothing below.
    const QString prn = QStringLiteral("prn"); // any case
};

TEST_F(PrinterDrawingTest, SplitLineCutsAtBreaksThenBlanksThenCharacters)
{
    auto &p = QV_DRAW_MOD::Printer();
    const double word = p.textWidth(QStringLiteral("palabra"));
    // Twenty units of slack over two words fit "palabra palabra" but not a third word, so the
    // first case splits after the second word.
    const double width = p.textWidth(QStringLiteral("palabra palabra")) + 20;
    struct Case
    {
        QString text;
        double width;
        QString line, rest;
    };
    // Order of preference in these cases: an explicit line break ("uno\r\ndos tres" stops at
    // "uno") comes first, then the last blank that fits, with blanks around the result trimmed. A
    // word with no blank is cut at the last character that fits within word + 16. When nothing
    // fits, the rest comes back empty too.
    const Case cases[] = {
        { QStringLiteral("palabra palabra palabra"), width, QStringLiteral("palabra palabra"),
            QStringLiteral("palabra") },
        { QStringLiteral("uno\r\ndos tres"), width, QStringLiteral("uno"),
            QStringLiteral("dos tres") },
        { QStringLiteral("  corto  "), width, QStringLiteral("corto"), QString() },
        { QStringLiteral("palabrapalabra"), word + 16, QStringLiteral("palabra"),
            QStringLiteral("palabra") },
        { QStringLiteral("palabra"), 10, QString(), QString() }, // not one character fits
    };
    for (const Case &c : cases) {
        QString line, rest;
        QV_DRAW_MOD::SplitLine(prn, c.text, c.width, line, rest);
        EXPECT_EQ(line, c.line) << c.text.toStdString();
        EXPECT_EQ(rest, c.rest) << c.text.toStdString();
    }
    // Another destination has no surface: nothing fits there.
    QString line = QStringLiteral("x"), rest = QStringLiteral("y");
    QV_DRAW_MOD::SplitLine(QStringLiteral("SCR"), QStringLiteral("a"), 5000, line, rest);
    EXPECT_TRUE(line.isEmpty() && rest.isEmpty());
}

TEST_F(PrinterDrawingTest, WrappedAndAlignedTextsReachThePrinter)
{
    QV_DRAW_MOD::SetFont(prn, true, {}, 0, false, false, false, false, {}, {}, 1);
    // Only the second call's font name and bold setting are checked, and they are stored on the
    // shared printer.
    QV_DRAW_MOD::SetFont(prn, false, QStringLiteral("Calibri"), 12, true, false, false, false,
        Qt::black, Qt::white, 1);
    auto &p = QV_DRAW_MOD::Printer();
    EXPECT_EQ(p.fontName, QStringLiteral("Calibri"));
    EXPECT_TRUE(p.fontBold);
    QV_DRAW_MOD::PrintAligned(prn, 1440, 0, QStringLiteral("Declaración Nº 12"), 2, 1440, 0, 8000);
    QV_DRAW_MOD::PrintWrapped(prn, 0, 0,
        QStringLiteral("Primera línea del texto que no cabe entera en el "
                       "ancho dado y sigue abajo"),
        0, 1440, 2880, 4000, 5000);
    // The box keeps its height when moved down by the base.
    QV_DRAW_MOD::DrawLineBox(
        prn, 1000, 2, 1, Qt::white, 1440, 100, 5000, 600, Qt::black, true, false);
    // After the box, currentY is 1600: the box bottom 600 moved down by the base of 1000, while
    // the top moves to 1100 and the height stays 500.
    EXPECT_DOUBLE_EQ(p.currentY, 1600);
    // endDoc writes the PDF file, so the file can only be checked after this call.
    EXPECT_TRUE(p.endDoc());
    ASSERT_TRUE(QFile::exists(pdf));
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    const QString text = pdftools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Declaración Nº 12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Primera línea"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sigue abajo"))) << text.toStdString();
}

TEST_F(PrinterDrawingTest, SendToPrinterPortPrintsOneLine)
{
    // The line goes through the same shared printer, so it lands in the PDF that SetUp configured.
    ASSERT_TRUE(QV_DRAW_MOD::SendToPrinterPort(QStringLiteral("LINEA DIRECTA")));
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    EXPECT_TRUE(pdftools::text(pdf).contains(QStringLiteral("LINEA DIRECTA")));
}

TEST(DrawFrames, SunkenFrameHasItsBevelColours)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // Coordinates are scaled by 15 per pixel: left 150 and top 150 give 10, width 450 gives 30 and
    // height 300 gives 20, hence the ranges below.
    QV_DRAW_MOD::Draw3DFrame(painter, 150, 150, 450, 300, true, true, QColor(10, 200, 10));
    painter.end();
    // 10..39 across, 10..29 down in pixels.
    EXPECT_EQ(image.pixelColor(15, 10), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(15, 29), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(15, 11), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(38, 15), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(10, 200, 10));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
}

TEST(DrawSettings, KeysAreFoundWhateverTheirCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printer.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file puts a Copies key in another section, uses a lower-case section name, has blanks
    // around '=', quotes a value and ends a number with junk. The checks show how each of these is
    // read.
    f.write("[Otra]\nCopies=9\n[qvprn]\n; comment\nPrinter = \"Oficina 2\"\ncopies=3x\n");
    f.close();
    const QString section = QStringLiteral("QVPRN");
    EXPECT_EQ(
        QV_DRAW_MOD::ReadSetting(path, section, QStringLiteral("PRINTER"), QString()).toText(),
        QStringLiteral("Oficina 2"));
    // "3x" reads as 3. Copies=9 from [Otra] is ignored because only the named section counts.
    EXPECT_EQ(QV_DRAW_MOD::ReadSetting(path, section, QStringLiteral("Copies"), 1).toInt64(), 3);
    // A key that is missing, or a file that is missing, gives the default that was passed in.
    EXPECT_EQ(QV_DRAW_MOD::ReadSetting(path, section, QStringLiteral("Duplex"), 1).toInt64(), 1);
    EXPECT_EQ(QV_DRAW_MOD::ReadSetting(dir.filePath(QStringLiteral("none.ini")), section,
                  QStringLiteral("Printer"), QStringLiteral("def"))
                  .toText(),
        QStringLiteral("def"));
    // ApplyPrinterSettings returns 0 here and copies the copy count of 3 onto the shared printer.
    EXPECT_EQ(QV_DRAW_MOD::ApplyPrinterSettings(path, section, {}), 0);
    EXPECT_EQ(QV_DRAW_MOD::Printer().printer().copyCount(), 3);
}

TEST(DrawHtml, EveryTextIsEscaped)
{
    // The HTML file stays open between calls; frame 0 writes the head, frame 1 the title and frame
    // 2 the end, and HtmlClose finishes the file before it is read back.
    ASSERT_GT(QV_DRAW_MOD::HtmlOpen(), 0);
    const QString path = QV_DRAW_MOD::HtmlPath();
    QV_DRAW_MOD::HtmlFrame(0, {});
    QV_DRAW_MOD::HtmlStyle(QStringLiteral("t1"), QStringLiteral("DejaVu Sans"), 10, true, false,
        false, false, QStringLiteral("000000"), QStringLiteral("FFFFFF"));
    // The hostile style name is written with CSS hex escapes, and each escape is followed by a
    // space. The colours keep only hex digits and are padded on the left: "12\"34" becomes 001234
    // and "zz" becomes 000000.
    QV_DRAW_MOD::HtmlStyle(QStringLiteral("x}</style><script>"), QStringLiteral("a;b"), 8, false,
        true, false, false, QStringLiteral("12\"34"), QStringLiteral("zz"));
    // The title is HTML-escaped, and non-ASCII characters become numeric references such as
    // &#237;.
    QV_DRAW_MOD::HtmlFrame(1, QStringLiteral("Título <1> & \"2\""));
    // The top is the second argument plus the fifth (100 + 10 = 110) and the left is the fourth
    // (20). A last argument of 1 adds a 1px solid border. The id and the text are both escaped.
    QV_DRAW_MOD::HtmlText(
        QStringLiteral("t1\" onclick=\"x"), 100, QStringLiteral("<b>Nº 5 & más</b>"), 20, 10, 1);
    QV_DRAW_MOD::HtmlText(QStringLiteral("t1"), 0, QStringLiteral("simple"), 5, 6, 0);
    QV_DRAW_MOD::HtmlFrame(2, {});
    QV_DRAW_MOD::HtmlClose();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    f.close();
    QFile::remove(path);
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "#t1 { font: bold 10pt DejaVu Sans; color: #000000; background-color:#FFFFFF; }")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "#x\\7d \\3c \\2f style\\3e \\3c script\\3e  { font: italic 8pt a\\3b b; color: #001234; "
        "background-color:#000000; }")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<TITLE>T&#237;tulo &lt;1&gt; &amp; &quot;2&quot;</TITLE>")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<p><SPAN style=\"position: absolute; top: 110px; left: 20px; border-style: solid; "
        "border-width: 1px;\"><SPAN ID=\"t1&quot; onclick=&quot;x\">&lt;b&gt;N&#186; 5 &amp; "
        "m&#225;s&lt;/b&gt;</SPAN></SPAN>")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("<p><SPAN style=\"position: absolute; top: 6px; left: 5px; \"><SPAN "
                       "ID=\"t1\">simple</SPAN></SPAN>")));
    EXPECT_EQ(lines.mid(0, 6),
        (QStringList { QString(), QStringLiteral("<HTML>"),
            QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\">"), QString(), QStringLiteral("<HEAD>"),
            QStringLiteral("<STYLE TYPE=\"text/css\"><!--") }));
}

} // namespace
