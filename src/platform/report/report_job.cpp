/*
 * Carries one report's output through its states, from Opened to Started, Ended and Delivered,
 * with Cancelled and Failed as ends of their own. Each page is recorded as a QPicture by one
 * QPainter, and each finished page goes to the sink made for the destination. startDocument must
 * come first; startPage ends any open page before beginning the next, and endDocument and deliver
 * close whatever is still open. Every failure goes through fail, which records the text, ends the
 * painter and discards the sink, so later calls return false. The drawing calls work only on the
 * open page and share the alignment, box and pen helpers above them.
 */
#include "platform/report/report_job.h"

#include "platform/fonts/font_map.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <cmath>

namespace report {

namespace {

// Texts are laid out at four times the output resolution, so that font sizes and advances keep
// a quarter of a unit of precision.
constexpr int kTextScale = 4;

// Right wins over Center and Bottom over VCenter; with neither bit the text sits left and top, so
// 0 gives AlignLeft | AlignTop and 10 (Right | Bottom) gives AlignRight | AlignBottom.
Qt::Alignment qtAlignment(int bits)
{
    Qt::Alignment a = (bits & align::Right) ? Qt::AlignRight
        : (bits & align::Center)            ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
    a |= (bits & align::Bottom)   ? Qt::AlignBottom
        : (bits & align::VCenter) ? Qt::AlignVCenter
                                  : Qt::AlignTop;
    return a;
}

// Only WordBreak, SingleLine and NoClip add Qt flags on top of the alignment; any other bit is
// ignored.
int qtTextFlags(int bits)
{
    int flags = int(qtAlignment(bits));
    if (bits & align::WordBreak)
        flags |= Qt::TextWordWrap;
    if (bits & align::SingleLine)
        flags |= Qt::TextSingleLine;
    if (bits & align::NoClip)
        flags |= Qt::TextDontClip;
    return flags;
}

// Logos come back on every page: read each file once.
QImage cachedImage(const QString &path)
{
    // The key joins the absolute path with the modification time, so a file replaced on disk is
    // read again. A failed read caches its null image too, and once the cache holds more than 32
    // entries it is emptied before the next insert.
    static QHash<QString, QImage> cache;
    const QFileInfo info(path);
    const QString key
        = info.absoluteFilePath() + QString::number(info.lastModified().toMSecsSinceEpoch());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (cache.size() > 32)
        cache.clear();
    cache.insert(key, image);
    return image;
}

// Boxes come as their four edges: QRect(QPoint(left, top), QPoint(right, bottom)).
QRectF edges(const QRect &box)
{
    // The points are used as the edges and then normalized, so the width is right minus left and
    // swapped edges still draw: left 10 and right 4 give x 4, width 6.
    return QRectF(QPointF(box.left(), box.top()), QPointF(box.right(), box.bottom())).normalized();
}

QPen penFor(int width, const QColor &colour)
{
    QPen pen(colour);
    // A width of 0 or less becomes 1, so a line is always drawn; miter joins and square caps make
    // frame corners meet fully.
    pen.setWidth(qMax(1, width));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

ReportJob::ReportJob(Destination destination, const PageFormat &format, const PrinterSetup &printer)
    : m_destination(destination)
    , m_format(format)
    , m_sink(makeSink(destination, format, printer))
{ }

ReportJob::~ReportJob()
{
    if (m_painter.isActive())
        m_painter.end();
    // A job destroyed before delivery discards whatever its sink had written.
    if (m_state != State::Delivered && m_sink)
        m_sink->discard();
}

PageSink::Opened ReportJob::startDocument(const QString &name)
{
    // Only a fresh job may start. A second start fails the job, but a job that has already failed
    // keeps its first error text.
    if (m_state != State::Opened) {
        if (m_state != State::Failed)
            fail(QStringLiteral("El documento ya estaba iniciado."));
        return PageSink::Opened::Failed;
    }
    m_name = name;
    const auto opened = m_sink->open(name);
    // A cancel sets no error text; later calls simply return false.
    if (opened == PageSink::Opened::Cancelled)
        m_state = State::Cancelled;
    else if (opened == PageSink::Opened::Failed)
        fail(m_sink->errorText());
    else
        m_state = State::Started;
    return opened;
}

bool ReportJob::startPage()
{
    if (m_state != State::Started) {
        if (m_state != State::Failed && m_state != State::Cancelled)
            fail(QStringLiteral("El documento no está iniciado."));
        return false;
    }
    // If the sink rejects the open page, the job has failed and no new page starts.
    if (m_pageOpen && !endPage())
        return false;
    // A fresh picture for each page, so nothing drawn before carries over.
    m_page = QPicture();
    if (!m_painter.begin(&m_page))
        return fail(QStringLiteral("No se pudo preparar la página."));
    m_pageOpen = true;
    return true;
}

bool ReportJob::endPage()
{
    // With no page open this succeeds unless the job failed, so a cancelled job also gets true
    // here.
    if (!m_pageOpen)
        return m_state != State::Failed;
    // The page is closed whatever happens next: nothing further lands on it.
    m_pageOpen = false;
    m_painter.end();
    if (m_state != State::Started)
        return false;
    if (!m_sink->addPage(m_page))
        return fail(m_sink->errorText());
    // Counts only the pages the sink accepted.
    ++m_pagesEnded;
    return true;
}

bool ReportJob::endDocument()
{
    // Ending twice is harmless; a job that never started, was cancelled or failed gets false
    // without the sink being touched.
    if (m_state == State::Ended)
        return true;
    if (m_state != State::Started)
        return false;
    if (m_pageOpen && !endPage())
        return false;
    if (!m_sink->finish())
        return fail(m_sink->errorText());
    m_state = State::Ended;
    return true;
}

bool ReportJob::deliver()
{
    if (m_state == State::Started && !endDocument())
        return false;
    // Any state other than Ended, such as Cancelled or Failed, drops the output instead of
    // delivering it.
    if (m_state != State::Ended) {
        abandon();
        return false;
    }
    m_sink->deliver();
    m_state = State::Delivered;
    return true;
}

void ReportJob::abandon()
{
    if (m_painter.isActive())
        m_painter.end();
    m_pageOpen = false;
    // After delivery, only the painter is ended and the delivered output is kept.
    if (m_state != State::Delivered)
        m_sink->discard();
}

bool ReportJob::fail(const QString &text)
{
    // Returns false so callers can return its result directly.
    m_error = text;
    m_state = State::Failed;
    if (m_painter.isActive())
        m_painter.end();
    m_pageOpen = false;
    m_sink->discard();
    return false;
}

bool ReportJob::drawText(
    const QString &text, const QRect &box, int alignment, const TextAttributes &a)
{
    if (!m_pageOpen)
        return false;
    QFont font = fonts::font(a.fontName, a.bold, a.italic);
    // A size of 0 or less means 10 points. At 96 units per inch, 10 points is 10 * 96 / 72 = 13.33
    // units, times 4 gives a 53-pixel font on the scaled painter.
    const double points = a.size > 0 ? a.size : 10;
    font.setPixelSize(
        qMax(1, int(std::lround(points * m_format.unitsPerInchY / 72.0 * kTextScale))));
    font.setUnderline(a.underline);
    font.setStrikeOut(a.strikeOut);
    // Ligatures ("ti", "fi") would leave their letters out of the PDF's text, which readers
    // copy and search.
    font.setStyleStrategy(QFont::PreferNoShaping);

    m_painter.save();
    // The painter is scaled down by 4 and the box up by 4, so the text lands in the given box
    // while its layout works in quarter units.
    m_painter.scale(1.0 / kTextScale, 1.0 / kTextScale);
    const QRectF e = edges(box);
    const QRectF scaled(e.topLeft() * kTextScale, e.size() * kTextScale);
    const int flags = qtTextFlags(alignment);
    QRectF target = scaled;
    // The faces that stand in for the forms' own run wider: a line wider than its box is set
    // smaller until it fits, so that nothing printed leaves its box or touches its frame. It
    // keeps its baseline, so that it still reads as one line with its neighbours.
    if (!(flags & Qt::TextWordWrap)) {
        const QFontMetricsF before(font, m_painter.device());
        const auto width
            = [&] { return QFontMetricsF(font, m_painter.device()).boundingRect(text).width(); };
        // Each pass shrinks the size in proportion to the overflow, by at least one pixel, until
        // the line fits or reaches 1 pixel: 53 pixels measuring 500 in a 400-wide box becomes
        // int(53 * 400 / 500) = 42.
        for (qreal w = width(); w > scaled.width() && font.pixelSize() > 1; w = width())
            font.setPixelSize(
                qMax(1, qMin(font.pixelSize() - 1, int(font.pixelSize() * scaled.width() / w))));
        const QFontMetricsF after(font, m_painter.device());
        // Bottom-aligned text moves up by the descent it lost and top-aligned text moves down by
        // the ascent it lost, which keeps the baseline where the first size put it; centred text
        // is not moved.
        if (flags & Qt::AlignBottom)
            target.translate(0, after.descent() - before.descent());
        else if (!(flags & Qt::AlignVCenter))
            target.translate(0, before.ascent() - after.ascent());
    }
    m_painter.setFont(font);
    // The save and restore around the text keep the opaque mode and colours from reaching later
    // drawing.
    if (a.opaque) {
        m_painter.setBackgroundMode(Qt::OpaqueMode);
        m_painter.setBackground(a.back);
    }
    m_painter.setPen(a.fore);
    m_painter.drawText(target, flags, text);
    m_painter.restore();
    return true;
}

bool ReportJob::drawRect(
    const QRect &box, int penWidth, const QColor &line, bool filled, const QColor &fill)
{
    if (!m_pageOpen)
        return false;
    m_painter.save();
    m_painter.setPen(penFor(penWidth, line));
    m_painter.setBrush(filled ? QBrush(fill) : QBrush(Qt::NoBrush));
    m_painter.drawRect(edges(box));
    m_painter.restore();
    return true;
}

bool ReportJob::drawLine(const QPoint &from, const QPoint &to, int penWidth, const QColor &colour)
{
    if (!m_pageOpen)
        return false;
    m_painter.save();
    m_painter.setPen(penFor(penWidth, colour));
    m_painter.drawLine(from, to);
    m_painter.restore();
    return true;
}

bool ReportJob::drawBitmap(const QString &path, const QRect &box)
{
    // A blank path or one that is not a regular file draws nothing, and neither does a file that
    // cannot be read as an image.
    if (!m_pageOpen || path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QImage image = cachedImage(path);
    if (image.isNull())
        return false;
    // The image is stretched to fill the box, whatever its own proportions.
    m_painter.drawImage(edges(box), image);
    return true;
}

} // namespace report
