// The report-output object: every printed output of the program is drawn through it, page by
// page, onto our page device, which delivers it to the preview window ("SCR"), the printer
// ("PRN") or a PDF file (any other code). There is one, ReportViewer(); reports never make their
// own. A document or page that cannot be started or ended is shown to the user once, and from
// then on the report's output is stopped: further calls draw nothing and give 0.
#pragma once

#include "platform/report/report_job.h"
#include "platform/values/variant.h"

#include <QList>
#include <QPicture>
#include <QString>
#include <cstdint>
#include <memory>

class QVRView
{
public:
    QVRView();
    ~QVRView();

    // Carried for the reports; set by each report after a successful start.
    int32_t LineHeight = 0;
    int32_t PageLines = 0;
    int32_t CurrentLine = 0;
    QString Output;

    // The destination number of a destination code: "PRN" 0 (printer), "SCR" 1 (preview),
    // anything else 2 (file).
    static int32_t DestinationNumber(const QString &code);
    // The last usable vertical position of a page of height pageHeight for a line height: three
    // lines above the end when fewer than `lines` fit, else `lastLine` lines down. The reports
    // use 70 and 67; the advance-payment slip 60 and 57.
    static int32_t PageBottom(
        int32_t pageHeight, int32_t lineHeight, int32_t lines = 70, int32_t lastLine = 67);

    void SetHandle(int32_t H) { m_handle = H; }
    int32_t Handle() const { return m_handle; }
    // Positive while a preview window is open, 0 once all are closed.
    Variant IsAlive() const;
    // Lower-cases the caller's text and sets the language of the preview's own texts.
    int32_t SetLang(QString &sLang);

    // Names the document and opens its destination, asking for the file or the printer.
    // 0 when it cannot go on (the user cancelled, or the destination failed, which is shown).
    int32_t QVSetDocName(const QString &DName);
    // Format 0 (PDF) is the only one our device writes.
    int32_t QVSetDocFormat(int32_t DFormat);
    // Keeps the text attributes for the following text calls; always -1.
    int32_t QVAttris(const QString &FName, int32_t FSize, int32_t FBold, int32_t FItalic,
        int32_t FUnder, int32_t FStrike, int32_t Pen, int32_t FR, int32_t FG, int32_t FB,
        int32_t BackMode, int32_t BR, int32_t BG, int32_t BB);
    int32_t QVDrawTextL(
        const QString &sTxt, int32_t L, int32_t T, int32_t R, int32_t B, int32_t Align);
    int32_t QVDrawText(
        const QString &sTxt, int32_t L, int32_t T, int32_t R, int32_t B, int32_t Align);
    int32_t QvDrawRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t Pen, int32_t FR,
        int32_t FG, int32_t FB, int32_t BackMode, int32_t BR, int32_t BG, int32_t BB);
    int32_t QvDrawLine(int32_t L, int32_t T, int32_t R, int32_t B, int32_t Pen, int32_t FR,
        int32_t FG, int32_t FB);
    // The picture file, found by its name in the pictures folder (ResolveImagePath), drawn
    // into the box; a missing one is not drawn.
    Variant QvDrawBitmap(const QString &Bmp, int32_t L, int32_t T, int32_t R, int32_t B);
    // Ends the open page first; 0 when that fails, and no new page is started.
    int32_t QVNewPage();
    int32_t QVEndPage();
    int32_t QVEndDocument();
    // Delivers the output (the preview window appears and lives on by itself).
    int32_t QVEndPrinter();
    int32_t QVPrintMax();
    int32_t QVPrintOnTop();
    // Opens the output; PX and PY come back as the page's width and height in output units of
    // 1/PX and 1/PY inch (A4 at 96: 794 and 1123).
    Variant QVPrintInit(int32_t Dest, int32_t &PX, int32_t &PY, const QString &IFile,
        const QString &IForm, const QString &PrName, int32_t nMode, int32_t nOrientation,
        int32_t nPSize, int32_t nPLen, int32_t nPWidth, int32_t nScale, int32_t Copies,
        int32_t DefSrc, int32_t Pquality, int32_t PColor, int32_t Duplex);
    // A character-grid output: the same page device, the page from the given length and width.
    int32_t QVPrintTextInit(int32_t Dest, int32_t &PX, int32_t &PY, const QString &IFile,
        const QString &IForm, const QString &PrName, int32_t nMode, int32_t nPLen, int32_t nPWidth,
        int32_t GridX, int32_t GridY, int32_t Lines);
    // Shows finished pages of A4 in output units (the user manual) in a preview window of
    // their own, which prints and saves them like a report's.
    void ShowPages(const QString &title, const QList<QPicture> &pages);
    // Our device takes no printer commands; gives 0.
    int32_t QVPrintCmd(const QString &Pcmd);
    // Takes the printer defaults (printer, copies, colour, duplex) from "QVPRN.INI".
    void QvSetFrm1();

    // True once the running report's output has failed: a report may stop drawing.
    bool Stopped() const;
    bool PageOpen() const { return m_pageOpen; }
    // The running output, for tests and diagnostics; null when none.
    const report::ReportJob *CurrentJob() const { return m_job.get(); }

private:
    report::ReportJob *job() const;
    void open(int32_t dest, const report::PageFormat &format, const QString &printerName,
        int32_t copies, int32_t colour, int32_t duplex);
    int32_t result(bool ok, const QString &context);

    std::unique_ptr<report::ReportJob> m_job;
    int32_t m_jobHandle = 0;
    int32_t m_handle = 0;
    int32_t m_lastHandle = 0;
    bool m_pageOpen = false;
    bool m_failureShown = false;
    int32_t m_format = 0;
    report::TextAttributes m_text;
    report::PrinterSetup m_printerDefaults;
};

// The program's one report-output object, made on first use and kept until the program ends.
QVRView &ReportViewer();
