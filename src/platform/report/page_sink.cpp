/*
 * Implements the three page sinks and the replay that drives them. replayPages calls open, then
 * addPage once per recorded picture, then finish. On success it calls deliver; on any failure it
 * calls discard. makeSink picks the sink by destination unless a factory hook is set. The PDF and
 * printer sinks share PaintingSink, which keeps one QPainter active on the paged device across all
 * pages and scales each QPicture from output units to device pixels. The preview sink only
 * collects the pictures and hands them to a new PreviewWindow.
 */
#include "platform/report/page_sink.h"

#include "platform/report/output_choice.h"
#include "platform/report/preview_window.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace report {

namespace {

QPageLayout layoutFor(const PageFormat &format)
{
    // Zero margins, so that the picture's origin lands at the paper's corner and not inside a
    // margin.
    return QPageLayout(format.paper, format.orientation, QMarginsF(0, 0, 0, 0));
}

// Replays pages onto a paged device, scaled from output units to the device's resolution.
class PaintingSink : public PageSink
{
public:
    explicit PaintingSink(const PageFormat &format)
        : m_format(format)
    { }

    bool addPage(const QPicture &page) override
    {
        // Fails when open never started the painter. Painting already has a first page, so newPage
        // runs only from the second page on; a three-page report calls it twice.
        if (!m_painter.isActive()) {
            m_error = QStringLiteral("La salida del informe no está abierta.");
            return false;
        }
        if (m_pages > 0 && !m_device->newPage()) {
            m_error = QStringLiteral("El destino no aceptó una página nueva.");
            return false;
        }
        // save and restore keep one page's scale from compounding onto the next page's.
        m_painter.save();
        // Device pixels per output unit on each axis. For example, a 1200 dpi writer with a format
        // of 720 units per inch gives about 1.67.
        scaleForPicture(m_painter, page, double(m_device->logicalDpiX()) / m_format.unitsPerInchX,
            double(m_device->logicalDpiY()) / m_format.unitsPerInchY);
        m_painter.drawPicture(0, 0, page);
        m_painter.restore();
        ++m_pages;
        return true;
    }

protected:
    bool beginPainting(QPagedPaintDevice *device)
    {
        m_device = device;
        if (!m_painter.begin(device))
            return false;
        m_painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        return true;
    }

    // Ending a painter that never began counts as success, so finish, discard and the destructor
    // may all call this.
    bool endPainting() { return m_painter.isActive() ? m_painter.end() : true; }

    PageFormat m_format;
    QPagedPaintDevice *m_device = nullptr;
    QPainter m_painter;
    int m_pages = 0;
};

class PdfSink : public PaintingSink
{
public:
    using PaintingSink::PaintingSink;
    // The painter lives in the base: end it while the writer and the file still exist.
    ~PdfSink() override { discard(); }

    Opened open(const QString &documentName) override
    {
        // Writes go through a QSaveFile, so the chosen path is only created or replaced on commit
        // in finish. cancelWriting in discard leaves any existing file as it was.
        QString path = chooseFile(suggestedPdfPath(documentName));
        if (path.isEmpty())
            return Opened::Cancelled;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        m_file = std::make_unique<QSaveFile>(path);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("No se puede escribir el archivo %1: %2")
                          .arg(path, m_file->errorString());
            return Opened::Failed;
        }
        m_writer = std::make_unique<QPdfWriter>(m_file.get());
        m_writer->setPageLayout(layoutFor(m_format));
        // This resolution is the device dpi that addPage scales each page to.
        m_writer->setResolution(1200);
        m_writer->setTitle(documentName);
        m_writer->setCreator(QStringLiteral("KOLVA"));
        if (!beginPainting(m_writer.get())) {
            m_error = QStringLiteral("No se puede escribir el archivo %1.").arg(path);
            return Opened::Failed;
        }
        return Opened::Yes;
    }

    bool finish() override
    {
        // The painter must end before commit, so that the writer has put the whole PDF into the
        // save file.
        if (!endPainting() || !m_file->commit()) {
            m_error = QStringLiteral("No se pudo guardar el archivo %1: %2")
                          .arg(m_file->fileName(), m_file->errorString());
            return false;
        }
        return true;
    }

    void discard() override
    {
        endPainting();
        if (m_file)
            m_file->cancelWriting();
    }

    QString target() const override { return m_file ? m_file->fileName() : QString(); }

private:
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

class PrinterSink : public PaintingSink
{
public:
    PrinterSink(const PageFormat &format, const PrinterSetup &setup)
        : PaintingSink(format)
        , m_setup(setup)
    { }
    ~PrinterSink() override { discard(); }

    Opened open(const QString &documentName) override
    {
        // The printer is preset from the report's choices so the print dialog opens with them.
        // Copies below 1 become 1. colorMode 1 means grayscale and any other value colour. duplex
        // 2 and 3 select long and short edge; any other value means one side.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!m_setup.printerName.isEmpty())
            m_printer->setPrinterName(m_setup.printerName);
        // Full page puts the painter's origin at the paper corner, matching the zero-margin
        // layout.
        m_printer->setFullPage(true);
        m_printer->setPageLayout(layoutFor(m_format));
        m_printer->setDocName(documentName);
        m_printer->setCopyCount(qMax(1, m_setup.copies));
        m_printer->setColorMode(m_setup.colorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
        m_printer->setDuplex(m_setup.duplex == 2 ? QPrinter::DuplexLongSide
                : m_setup.duplex == 3            ? QPrinter::DuplexShortSide
                                                 : QPrinter::DuplexNone);
        // The dialog may change every setting above; painting starts only once it is accepted.
        if (!choosePrinter(*m_printer))
            return Opened::Cancelled;
        if (!beginPainting(m_printer.get())) {
            m_error
                = QStringLiteral("No se pudo abrir la impresora %1.").arg(m_printer->printerName());
            return Opened::Failed;
        }
        return Opened::Yes;
    }

    bool finish() override
    {
        // A printer that reports an error state fails the job even when the painter ended
        // normally.
        if (!endPainting() || m_printer->printerState() == QPrinter::Error) {
            m_error = QStringLiteral("La impresora %1 no terminó el trabajo.")
                          .arg(m_printer->printerName());
            return false;
        }
        return true;
    }

    void discard() override
    {
        // Only a job that is still painting is aborted. After a successful finish the painter is
        // inactive, so the destructor's discard does nothing.
        if (m_printer && m_painter.isActive()) {
            m_printer->abort();
            m_painter.end();
        }
    }

private:
    PrinterSetup m_setup;
    std::unique_ptr<QPrinter> m_printer;
};

class PreviewSink : public PageSink
{
public:
    PreviewSink(const PageFormat &format, const PrinterSetup &setup)
        : m_format(format)
        , m_setup(setup)
    { }

    Opened open(const QString &documentName) override
    {
        m_title = documentName;
        return Opened::Yes;
    }
    bool addPage(const QPicture &page) override
    {
        m_pages.append(page);
        return true;
    }
    bool finish() override { return true; }
    void deliver() override
    {
        // The window has no parent and the sink keeps no pointer to it. It outlives the sink and
        // deletes itself on close.
        auto *window = new PreviewWindow(m_title, m_pages, m_format, m_setup);
        window->show();
    }

private:
    PageFormat m_format;
    PrinterSetup m_setup;
    QString m_title;
    QList<QPicture> m_pages;
};

SinkFactory &sinkFactory()
{
    // Stays empty until setSinkFactory is called; after that it serves every later makeSink call.
    static SinkFactory factory;
    return factory;
}

} // namespace

void scaleForPicture(
    QPainter &painter, const QPicture &page, double pixelsPerUnitX, double pixelsPerUnitY)
{
    // A picture records only what changed from a fresh painter: start the replay from one.
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBackground(Qt::white);
    painter.setFont(QFont());
    const QPaintDevice *device = painter.device();
    // The share drawPicture will add. Example: a page recorded at 96 dpi and replayed on a 1200
    // dpi writer is scaled 12.5 by drawPicture. For 1.67 pixels per unit the painter scale becomes
    // 1.67 / 12.5 ≈ 0.134, and the product is 1.67.
    const double autoX = double(device->logicalDpiX()) / page.logicalDpiX();
    const double autoY = double(device->logicalDpiY()) / page.logicalDpiY();
    painter.scale(pixelsPerUnitX / autoX, pixelsPerUnitY / autoY);
}

PageSink::Opened replayPages(PageSink &sink, const QString &name, const QList<QPicture> &pages)
{
    // When open returns Cancelled or Failed, the result is passed straight back and there is
    // nothing to discard.
    const auto opened = sink.open(name);
    if (opened != PageSink::Opened::Yes)
        return opened;
    bool ok = true;
    // Adding stops at the first page the sink refuses; the remaining pages are never offered.
    for (qsizetype i = 0; ok && i < pages.size(); ++i)
        ok = sink.addPage(pages[i]);
    if (!ok || !sink.finish()) {
        sink.discard();
        return PageSink::Opened::Failed;
    }
    sink.deliver();
    return PageSink::Opened::Yes;
}

void setSinkFactory(SinkFactory factory)
{
    sinkFactory() = std::move(factory);
}

std::unique_ptr<PageSink> makeSink(
    Destination destination, const PageFormat &format, const PrinterSetup &setup)
{
    if (sinkFactory())
        return sinkFactory()(destination, format, setup);
    // Any destination the switch does not return for, File included, falls through to a PdfSink.
    switch (destination) {
    case Destination::Printer:
        return std::make_unique<PrinterSink>(format, setup);
    case Destination::Preview:
        return std::make_unique<PreviewSink>(format, setup);
    case Destination::File:
        break;
    }
    return std::make_unique<PdfSink>(format);
}

} // namespace report
