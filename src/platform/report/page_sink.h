// Where the recorded pages of a report are replayed: a PDF file, a printer, or the preview
// window. Each sink is told when the document starts, gets every page as it ends, and is
// finished, delivered or discarded.
#pragma once

#include "platform/report/report_types.h"

#include <QPainter>
#include <QPicture>
#include <QString>
#include <functional>
#include <memory>

namespace report {

// Printer choices the report passes when it opens its output; the print dialog starts from them.
struct PrinterSetup
{
    QString printerName;
    int copies = 1;
    int colorMode = 2; // 1 monochrome, 2 colour
    int duplex = 1; // 1 one side, 2 long edge, 3 short edge
};

class PageSink
{
public:
    enum class Opened { Yes, Cancelled, Failed };

    virtual ~PageSink() = default;
    virtual Opened open(const QString &documentName) = 0;
    virtual bool addPage(const QPicture &page) = 0;
    // The document is complete.
    virtual bool finish() = 0;
    // After finish: the preview shows its window; the others have already delivered.
    virtual void deliver() { }
    // Failed or abandoned: nothing half-made is left behind.
    virtual void discard() { }
    // What went wrong, for the user.
    QString errorText() const { return m_error; }
    // The file written, for a sink that writes one.
    virtual QString target() const { return QString(); }

protected:
    QString m_error;
};

// Sets the painter as a fresh one, scaled so that a recorded page lands at the given device
// pixels per output unit.
// Replaying a picture scales it by the device's resolution over the picture's own, so that
// share is taken out here.
void scaleForPicture(
    QPainter &painter, const QPicture &page, double pixelsPerUnitX, double pixelsPerUnitY);

std::unique_ptr<PageSink> makeSink(
    Destination destination, const PageFormat &format, const PrinterSetup &setup);

// Hands finished pages to the sink as one document of that name, and delivers it. Cancelled when
// the user declined the file or printer; Failed when the sink failed (its errorText says why, and
// nothing half-made is left behind).
PageSink::Opened replayPages(PageSink &sink, const QString &name, const QList<QPicture> &pages);

// Makes the sinks in place of makeSink (tests put in one that records or fails); an empty
// function puts the real sinks back.
using SinkFactory = std::function<std::unique_ptr<PageSink>(
    Destination destination, const PageFormat &format, const PrinterSetup &setup)>;
void setSinkFactory(SinkFactory factory);

} // namespace report
