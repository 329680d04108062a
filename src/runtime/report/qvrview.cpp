/*
 * Implements the report viewer that reports draw through. A call to QVPrintInit or QVPrintTextInit
 * opens a job. QVSetDocName starts the document, QVNewPage and the draw calls fill pages,
 * QVEndPage and QVEndDocument close them, and QVEndPrinter delivers the output and drops the job.
 * Most calls return 1 on success and 0 on failure, and the first failure of a job is shown to the
 * user once. Printer defaults read by QvSetFrm1 are applied to every job opened afterwards.
 */
#include "runtime/report/qvrview.h"

#include "platform/report/preview_window.h"
#include "runtime/dialogs/messages.h"
#include "runtime/report/qv_draw_mod.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

namespace {

// Each component is clamped to 0–255; for example, 300 becomes 255 and -5 becomes 0.
QColor colour(int32_t r, int32_t g, int32_t b)
{
    return QColor(qBound(0, int(r), 255), qBound(0, int(g), 255), qBound(0, int(b), 255));
}

QRect box(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // The corners are inclusive; for example, box(0,0,99,49) is 100 wide and 50 high.
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace

QVRView::QVRView()
{
    // What the preview's own print and save buttons come to is told like every other message.
    report::setPreviewNotice([](const QString &text, bool failure) {
        if (failure)
            messages::error(text);
        else
            messages::info(text);
    });
}

QVRView::~QVRView() = default;

int32_t QVRView::DestinationNumber(const QString &code)
{
    // The comparison is exact and case-sensitive; any code other than "PRN" and "SCR" gives 2.
    if (code == QLatin1String("PRN"))
        return 0;
    if (code == QLatin1String("SCR"))
        return 1;
    return 2;
}

int32_t QVRView::PageBottom(int32_t pageHeight, int32_t lineHeight, int32_t lines, int32_t lastLine)
{
    if (pageHeight < lines * lineHeight)
        return pageHeight - 3 * lineHeight;
    return lastLine * lineHeight;
}

Variant QVRView::IsAlive() const
{
    return Variant(report::PreviewWindow::openCount());
}

int32_t QVRView::SetLang(QString &sLang)
{
    sLang = sLang.toLower();
    report::setPreviewLanguage(sLang);
    return 1;
}

report::ReportJob *QVRView::job() const
{
    // Gives the job only while the current handle is the one issued when it was opened; otherwise
    // every drawing call returns 0.
    return m_job && m_handle == m_jobHandle ? m_job.get() : nullptr;
}

bool QVRView::Stopped() const
{
    return m_job && m_job->failed();
}

int32_t QVRView::result(bool ok, const QString &context)
{
    if (ok)
        return 1;
    // The message is only shown when the job itself reports a failure, and at most once per job;
    // later failures in the same job stay silent.
    if (m_job && m_job->failed() && !m_failureShown) {
        m_failureShown = true;
        messages::error(context + QLatin1Char('\n') + m_job->errorText()
            + QStringLiteral("\nEl informe se ha detenido."));
    }
    return 0;
}

void QVRView::open(int32_t dest, const report::PageFormat &format, const QString &printerName,
    int32_t copies, int32_t colourMode, int32_t duplex)
{
    // One report at a time: an output left open by an earlier report is dropped.
    if (m_job)
        m_job->abandon();
    report::PrinterSetup setup = m_printerDefaults;
    // Arguments replace the stored printer defaults only when they are non-blank or positive; 0
    // keeps the default.
    if (!printerName.trimmed().isEmpty())
        setup.printerName = printerName.trimmed();
    if (copies > 0)
        setup.copies = copies;
    if (colourMode > 0)
        setup.colorMode = colourMode;
    if (duplex > 0)
        setup.duplex = duplex;
    m_job = std::make_unique<report::ReportJob>(report::destinationFromNumber(dest), format, setup);
    // Each open gets a fresh handle and makes it current, which job() checks.
    m_jobHandle = ++m_lastHandle;
    m_handle = m_jobHandle;
    m_pageOpen = false;
    m_failureShown = false;
}

Variant QVRView::QVPrintInit(int32_t Dest, int32_t &PX, int32_t &PY, const QString &,
    const QString &, const QString &PrName, int32_t, int32_t nOrientation, int32_t nPSize,
    int32_t nPLen, int32_t nPWidth, int32_t, int32_t Copies, int32_t, int32_t, int32_t PColor,
    int32_t Duplex)
{
    const auto format
        = report::PageFormat::fromPrinterArguments(nPSize, nOrientation, nPLen, nPWidth, PX, PY);
    // PX and PY go in to size the format and come back as the page size in the format's units.
    open(Dest, format, PrName, Copies, PColor, Duplex);
    const QSize page = format.sizeInUnits();
    PX = page.width();
    PY = page.height();
    return Variant(1);
}

int32_t QVRView::QVPrintTextInit(int32_t Dest, int32_t &PX, int32_t &PY, const QString &,
    const QString &, const QString &PrName, int32_t, int32_t nPLen, int32_t nPWidth, int32_t,
    int32_t, int32_t)
{
    const auto format = report::PageFormat::fromPrinterArguments(
        nPLen > 0 && nPWidth > 0 ? 256 : 9, 1, nPLen, nPWidth, PX, PY);
    open(Dest, format, PrName, 0, 0, 0);
    const QSize page = format.sizeInUnits();
    PX = page.width();
    PY = page.height();
    return 1;
}

int32_t QVRView::QVSetDocName(const QString &DName)
{
    auto *j = job();
    if (!j)
        return 0;
    const auto opened = j->startDocument(DName);
    // A cancelled start returns 0 without any message.
    if (opened == report::PageSink::Opened::Cancelled)
        return 0;
    return result(opened == report::PageSink::Opened::Yes,
        QStringLiteral("No se pudo iniciar el informe \"%1\".").arg(DName));
}

int32_t QVRView::QVSetDocFormat(int32_t DFormat)
{
    // Only format 0 is accepted, and only while a job is current.
    if (!job() || DFormat != 0)
        return 0;
    m_format = DFormat;
    return 1;
}

int32_t QVRView::QVAttris(const QString &FName, int32_t FSize, int32_t FBold, int32_t FItalic,
    int32_t FUnder, int32_t FStrike, int32_t, int32_t FR, int32_t FG, int32_t FB, int32_t BackMode,
    int32_t BR, int32_t BG, int32_t BB)
{
    m_text.fontName = FName;
    m_text.size = FSize;
    m_text.bold = FBold != 0;
    m_text.italic = FItalic != 0;
    m_text.underline = FUnder != 0;
    m_text.strikeOut = FStrike != 0;
    m_text.fore = colour(FR, FG, FB);
    // Any non-zero mode makes the text background opaque; the settings are kept for every later
    // QVDrawText until the next call.
    m_text.opaque = BackMode != 0;
    m_text.back = colour(BR, BG, BB);
    // Always returns -1.
    return -1;
}

int32_t QVRView::QVDrawTextL(
    const QString &sTxt, int32_t L, int32_t T, int32_t R, int32_t B, int32_t Align)
{
    return QVDrawText(sTxt, L, T, R, B, Align);
}

int32_t QVRView::QVDrawText(
    const QString &sTxt, int32_t L, int32_t T, int32_t R, int32_t B, int32_t Align)
{
    auto *j = job();
    return j && j->drawText(sTxt, box(L, T, R, B), Align, m_text) ? 1 : 0;
}

int32_t QVRView::QvDrawRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t Pen, int32_t FR,
    int32_t FG, int32_t FB, int32_t BackMode, int32_t BR, int32_t BG, int32_t BB)
{
    auto *j = job();
    return j
            && j->drawRect(
                box(L, T, R, B), Pen, colour(FR, FG, FB), BackMode == 1, colour(BR, BG, BB))
        ? 1
        : 0;
}

int32_t QVRView::QvDrawLine(
    int32_t L, int32_t T, int32_t R, int32_t B, int32_t Pen, int32_t FR, int32_t FG, int32_t FB)
{
    auto *j = job();
    return j && j->drawLine(QPoint(L, T), QPoint(R, B), Pen, colour(FR, FG, FB)) ? 1 : 0;
}

Variant QVRView::QvDrawBitmap(const QString &Bmp, int32_t L, int32_t T, int32_t R, int32_t B)
{
    auto *j = job();
    // The printouts name their logos as the old platform did, .\Logo11.jpg: the name is
    // found in the pictures folder like every other picture.
    return Variant(
        j && j->drawBitmap(qv_stdfu_mod::ResolveImagePath(Bmp), box(L, T, R, B)) ? 1 : 0);
}

int32_t QVRView::QVNewPage()
{
    auto *j = job();
    if (!j)
        return 0;
    const QString name = j->documentName();
    // A page still open is ended first; page numbers in messages are one more than the pages
    // already ended.
    if (m_pageOpen) {
        const int page = j->pagesEnded() + 1;
        if (!j->endPage())
            return result(false,
                QStringLiteral("No se pudo terminar la página %1 del informe "
                               "\"%2\".")
                    .arg(page)
                    .arg(name));
    }
    const int page = j->pagesEnded() + 1;
    const bool started = j->startPage();
    // The page counts as open even if starting it failed, so the next QVNewPage tries to end it.
    m_pageOpen = true;
    return result(started,
        QStringLiteral("No se pudo iniciar la página %1 del informe \"%2\".").arg(page).arg(name));
}

int32_t QVRView::QVEndPage()
{
    m_pageOpen = false;
    auto *j = job();
    if (!j)
        return 0;
    const int page = j->pagesEnded() + 1;
    return result(j->endPage(),
        QStringLiteral("No se pudo terminar la página %1 del informe \"%2\".")
            .arg(page)
            .arg(j->documentName()));
}

int32_t QVRView::QVEndDocument()
{
    m_pageOpen = false;
    auto *j = job();
    if (!j)
        return 0;
    return result(j->endDocument(),
        QStringLiteral("No se pudo terminar el informe \"%1\".").arg(j->documentName()));
}

int32_t QVRView::QVEndPrinter()
{
    m_pageOpen = false;
    auto *j = job();
    if (!j)
        return 0;
    // Output is delivered only for a job whose document was started or ended; otherwise the call
    // returns 0 without a message.
    const bool started = j->state() == report::ReportJob::State::Started
        || j->state() == report::ReportJob::State::Ended;
    const bool ok = started && j->deliver();
    const int32_t r = started
        ? result(
            ok, QStringLiteral("No se pudo terminar el informe \"%1\".").arg(j->documentName()))
        : 0;
    // An undelivered job is abandoned, and in every case the job is dropped, so later calls return
    // 0 until a new open.
    if (!ok)
        j->abandon();
    m_job.reset();
    return r;
}

int32_t QVRView::QVPrintMax()
{
    const auto windows = report::PreviewWindow::openWindows();
    if (windows.isEmpty())
        return 0;
    // The last window in the open list is the one maximised.
    windows.last()->showMaximized();
    return 1;
}

int32_t QVRView::QVPrintOnTop()
{
    const auto windows = report::PreviewWindow::openWindows();
    if (windows.isEmpty())
        return 0;
    windows.last()->raise();
    windows.last()->activateWindow();
    return 1;
}

void QVRView::ShowPages(const QString &title, const QList<QPicture> &pages)
{
    // The window is not kept here; it stays open on its own after this call returns.
    auto *window = new report::PreviewWindow(title, pages);
    window->show();
}

// The command is ignored and the call always returns 0.
int32_t QVRView::QVPrintCmd(const QString &)
{
    return 0;
}

void QVRView::QvSetFrm1()
{
    // The bare name is looked for beside the program. Missing keys fall back to no printer name, 1
    // copy, colour mode 2 and duplex 1.
    const QString file = QStringLiteral("QVPRN.INI");
    const QString section = QStringLiteral("QVPRN");
    report::PrinterSetup setup;
    setup.printerName
        = QV_DRAW_MOD::ReadSetting(file, section, QStringLiteral("Printer"), QString())
              .toText()
              .trimmed();
    setup.copies
        = int(QV_DRAW_MOD::ReadSetting(file, section, QStringLiteral("Copies"), 1).toInt64());
    setup.colorMode
        = int(QV_DRAW_MOD::ReadSetting(file, section, QStringLiteral("Color"), 2).toInt64());
    setup.duplex
        = int(QV_DRAW_MOD::ReadSetting(file, section, QStringLiteral("Duplex"), 1).toInt64());
    // The defaults apply only to jobs opened after this call; a job already open keeps its setup.
    m_printerDefaults = setup;
}

QVRView &ReportViewer()
{
    // Never destroyed: the preview windows it opened may outlive every other object.
    static QVRView *viewer = new QVRView;
    return *viewer;
}
