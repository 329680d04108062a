/*
 * Implements the printer object on a high-resolution QPrinter set to A4 portrait, full page, with
 * no margins. Drawing calls start the painter lazily through ensureStarted, which scales it so one
 * unit is a twip; the calls then move the current position. endDoc finishes the document, and
 * killDoc, also run by the destructor, aborts one still open. Fonts are built from the public
 * fields on each call, so a change applies to the next output.
 */
#include "runtime/report/printer_object.h"

#include "platform/fonts/font_map.h"

#include <QFontMetricsF>
#include <QPageLayout>

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Drawing widths are in 1/96 inch; 1440 divided by 96 gives 15 twips per unit.
constexpr double kTwipsPerPixel = 15.0;

// Fill style 1, the transparent one, and any unknown value give no brush.
Qt::BrushStyle brushFor(int fillStyle)
{
    switch (fillStyle) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::BDiagPattern;
    case 5:
        return Qt::FDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

} // namespace

PrinterObject::PrinterObject()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setFullPage(true);
    m_printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

PrinterObject::~PrinterObject()
{
    killDoc();
}

QFont PrinterObject::font() const
{
    QFont f = fonts::font(fontName, fontBold, fontItalic);
    // Sizes in twips, the printer's drawing unit.
    f.setPixelSize(qMax(1, qRound(fontSize * 20)));
    f.setUnderline(fontUnderline);
    f.setStrikeOut(fontStrikethru);
    return f;
}

double PrinterObject::textWidth(const QString &text) const
{
    // Measured with QFontMetricsF on the font alone, outside the painter; textHeight likewise
    // gives one line's height whatever the text.
    return QFontMetricsF(font()).horizontalAdvance(text);
}

double PrinterObject::textHeight(const QString &) const
{
    return QFontMetricsF(font()).height();
}

bool PrinterObject::ensureStarted()
{
    if (m_painter.isActive())
        return true;
    if (!m_painter.begin(m_printer.get()))
        return false;
    m_painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Logical dpi over 1440 maps one twip to device units; at 1200 dpi, for example, each twip is
    // 1200/1440 of a device pixel.
    m_painter.scale(
        m_printer->logicalDpiX() / kTwipsPerInch, m_printer->logicalDpiY() / kTwipsPerInch);
    return true;
}

void PrinterObject::print(const QString &text)
{
    if (ensureStarted()) {
        const QFont f = font();
        const QFontMetricsF metrics(f);
        // With opaqueText, the text's box is filled with fillColor first. currentY is the top of
        // the line, so the baseline is found by adding the ascent.
        if (opaqueText)
            m_painter.fillRect(
                QRectF(currentX, currentY, metrics.horizontalAdvance(text), metrics.height()),
                fillColor);
        m_painter.setFont(f);
        m_painter.setPen(foreColor);
        m_painter.drawText(QPointF(currentX, currentY + metrics.ascent()), text);
    }
    // The position advances even when the painter could not start, so later output lands where the
    // calls expect.
    currentY += textHeight(text);
    currentX = 0;
}

void PrinterObject::line(double x1, double y1, double x2, double y2, const QColor &colour)
{
    if (!ensureStarted())
        return;
    // Pen width is in twips: drawWidth 1 gives 15, which is 1/96 inch; zero or negative widths
    // still draw at 1.
    m_painter.setPen(QPen(colour, qMax(1, drawWidth) * kTwipsPerPixel));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    currentX = x2;
    currentY = y2;
}

void PrinterObject::box(
    double x1, double y1, double x2, double y2, const QColor &colour, bool filled)
{
    if (!ensureStarted())
        return;
    m_painter.setPen(QPen(colour, qMax(1, drawWidth) * kTwipsPerPixel));
    // A filled box uses its line colour as a solid brush; otherwise it uses fillColor with the
    // style's pattern, or no brush for transparent.
    m_painter.setBrush(filled ? QBrush(colour) : QBrush(fillColor, brushFor(fillStyle)));
    // normalized() lets the corners come in either order.
    m_painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    // The brush is cleared afterwards, so later drawing does not inherit the fill.
    m_painter.setBrush(Qt::NoBrush);
    currentX = x2;
    currentY = y2;
}

void PrinterObject::paintPicture(
    const QImage &image, double x, double y, double width, double height)
{
    if (!image.isNull() && ensureStarted())
        m_painter.drawImage(QRectF(x, y, width, height), image);
}

bool PrinterObject::newPage()
{
    if (!ensureStarted())
        return false;
    currentX = 0;
    currentY = 0;
    // When nothing has been drawn yet, the document starts here first, so a leading page break
    // leaves a blank first page.
    return m_printer->newPage();
}

bool PrinterObject::endDoc()
{
    currentX = 0;
    currentY = 0;
    // With nothing drawn there is no document, and ending it counts as success.
    if (!m_painter.isActive())
        return true;
    return m_painter.end() && m_printer->printerState() != QPrinter::Error;
}

void PrinterObject::killDoc()
{
    if (m_painter.isActive()) {
        // The abort comes before end, so the document is dropped instead of printed.
        m_printer->abort();
        m_painter.end();
    }
}
