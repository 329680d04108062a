/*
 * Implements one printout run over a QVRView. ask shows the destination prompt and the wait
 * cursor; open starts the output and sets the page length; drawing calls shift by the origin;
 * finish or stop ends the run. The destructor calls stop, so an early return leaves neither an
 * open output nor the cursor. PageFlow decides page breaks, and the helpers turn values into text.
 */
#include "runtime/report/form_printout.h"

#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/report/qv_rprin_mod.h"
#include "runtime/report/qvrview.h"

#include <QApplication>

namespace form_printout {

Run::Run(QVRView &output)
    : m_out(output)
{ }

Run::~Run()
{
    stop();
}

void Run::stop()
{
    // The flags make stop repeatable: finish clears m_open, so a later stop or the destructor does
    // not end the output twice, and the cursor is restored only if ask set it.
    if (m_open)
        m_out.QVEndPrinter();
    m_open = false;
    if (m_cursor)
        QApplication::restoreOverrideCursor();
    m_cursor = false;
}

bool Run::start(const QString &title, int lineHeight, int lines, int lastLine)
{
    // The prompt comes first; when it is cancelled, open is never called and nothing needs ending.
    return ask(title) && open(lineHeight, lines, lastLine);
}

bool Run::ask(const QString &title)
{
    m_title = title;
    if (!qv_askm_mod::AskDestination(title, m_destination))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursor = true;
    return true;
}

bool Run::open(int lineHeight, int lines, int lastLine)
{
    resetAttributes();
    QV_RPRIN_MOD::SetReportLanguage(QStringLiteral("spa"));
    int32_t px = 96;
    int32_t py = 96;
    // A4 portrait; length and width in twentieths of a point.
    m_out.QVPrintInit(QVRView::DestinationNumber(m_destination), px, py,
        QStringLiteral("QVPRN.INI"), QString(), QString(), 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    m_open = true;
    // A refused document name ends the output at once and clears m_open, so failure leaves no open
    // output.
    if (m_out.QVSetDocName(m_title) == 0) {
        m_out.QVEndPrinter();
        m_open = false;
        return false;
    }
    // The page length is derived from py after QVPrintInit has run.
    m_pageLength = QVRView::PageBottom(py, lineHeight, lines, lastLine);
    m_out.PageLines = m_pageLength;
    m_out.LineHeight = lineHeight;
    m_out.Output = m_destination;
    return true;
}

bool Run::finish()
{
    if (!m_open)
        return false;
    m_out.QVEndPage();
    m_out.QVEndDocument();
    m_open = false;
    // Only a return of 1 from QVEndPrinter counts as success.
    return m_out.QVEndPrinter() == 1;
}

void Run::newPage()
{
    m_out.QVNewPage();
    // Each new page goes back to the default attributes, so a font set on the previous page must
    // be set again.
    resetAttributes();
}

void Run::resetAttributes()
{
    m_out.QVAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void Run::font(const QString &name, int size, bool bold, bool italic, const QColor &colour)
{
    m_out.QVAttris(name, size, bold ? 1 : 0, italic ? 1 : 0, 0, 0, 0, colour.red(), colour.green(),
        colour.blue(), 0, 255, 255, 255);
}

void Run::text(const QString &text, int l, int t, int r, int b, int align)
{
    m_out.QVDrawText(text, l + m_dx, t + m_dy, r + m_dx, b + m_dy, align);
}

void Run::rect(int l, int t, int r, int b, bool grey)
{
    // Both branches draw the same frame; they differ only in a fill flag and the fill colour, grey
    // against white.
    if (grey)
        m_out.QvDrawRect(l + m_dx, t + m_dy, r + m_dx, b + m_dy, 1, 0, 0, 0, 1, 224, 224, 224);
    else
        m_out.QvDrawRect(l + m_dx, t + m_dy, r + m_dx, b + m_dy, 1, 0, 0, 0, 0, 255, 255, 255);
}

void Run::line(int l, int t, int r, int b)
{
    m_out.QvDrawLine(l + m_dx, t + m_dy, r + m_dx, b + m_dy, 1, 0, 0, 0);
}

void Run::bitmap(const QString &name, int l, int t, int r, int b)
{
    m_out.QvDrawBitmap(name, l + m_dx, t + m_dy, r + m_dx, b + m_dy);
}

void PageFlow::step(
    Run &run, int advance, bool final, int needed, const Foot &foot, const Header &header)
{
    // Example: pageLength 1000, y 900, advance 50, needed 100. y becomes 950 and 1050 exceeds
    // 1000, so the page closes. The foot is drawn at 1001 and y moves below it; then a new page
    // begins and header() gives the next y.
    y += advance;
    // The first call always falls through, so page 1 is opened even when the band fits.
    if (!firstPage && y + needed <= pageLength)
        return;
    firstPage = false;
    // Before the first page there is nothing to close, so no foot is drawn.
    if (pageCount > 0) {
        const int top = y < pageLength ? pageLength + 1 : y;
        y = top + foot(top);
    }
    // A final step draws the last foot and returns without opening another page.
    if (final)
        return;
    y = 0;
    run.newPage();
    ++pageCount;
    y = header();
}

QString number(const Variant &value, const QString &picture)
{
    QString text = qv_stdfu_mod::FormatPicture(value, picture);
    // The picture is formatted with '.' as the decimal point, and the swap then changes the
    // separator, as the header describes.
    return qv_stdfu_mod::SwapDecimalSeparator(QStringLiteral("."), QStringLiteral("W"), text);
}

QString givenNumber(const Variant &value, const QString &picture)
{
    // A non-numeric value, or one equal to a default Currency, gives empty text; so 0 prints
    // nothing while 12 prints by the picture.
    if (!value.isNumeric() || value.toCurrency() == Currency())
        return QString();
    return number(value, picture);
}

QString date(const Variant &value, const QString &picture)
{
    return qvdtfun_mod::DateToText(value, picture);
}

} // namespace form_printout
