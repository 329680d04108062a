// One report's output on our page device: opened for a destination, started as a named document,
// drawn page by page (each page recorded as a picture in output units), and delivered to the
// preview window, the printer or a PDF file. Once a document or page cannot be started or ended
// the job has failed: it draws nothing more and delivers nothing.
#pragma once

#include "platform/report/page_sink.h"
#include "platform/report/report_types.h"

#include <QPainter>
#include <QPicture>
#include <QRect>
#include <memory>

namespace report {

class ReportJob
{
public:
    enum class State { Opened, Started, Ended, Delivered, Cancelled, Failed };

    ReportJob(Destination destination, const PageFormat &format,
        const PrinterSetup &printer = PrinterSetup());
    ~ReportJob();
    ReportJob(const ReportJob &) = delete;
    ReportJob &operator=(const ReportJob &) = delete;

    Destination destination() const { return m_destination; }
    const PageFormat &format() const { return m_format; }
    State state() const { return m_state; }
    bool failed() const { return m_state == State::Failed; }
    bool pageOpen() const { return m_pageOpen; }
    int pagesEnded() const { return m_pagesEnded; }
    const QString &documentName() const { return m_name; }
    // Why the job failed, for the user.
    const QString &errorText() const { return m_error; }

    // Names the document and opens its destination (asking for the file or the printer).
    // Cancelled when the user declined; Failed when the destination cannot be opened.
    PageSink::Opened startDocument(const QString &name);
    // Ends the open page first, if any.
    bool startPage();
    // Ending with no page open does nothing and succeeds.
    bool endPage();
    bool endDocument();
    // Ends what is still open and hands the document over: the preview window appears.
    bool deliver();
    // Drops the output: a half-written file is removed, nothing is shown.
    void abandon();

    // Drawing on the open page, in output units; boxes are given by their edges,
    // QRect(QPoint(left, top), QPoint(right, bottom)). False when no page is open.
    bool drawText(
        const QString &text, const QRect &box, int alignment, const TextAttributes &attributes);
    bool drawRect(
        const QRect &box, int penWidth, const QColor &line, bool filled, const QColor &fill);
    bool drawLine(const QPoint &from, const QPoint &to, int penWidth, const QColor &colour);
    // A picture file drawn into the box; a missing or unreadable file is not drawn.
    bool drawBitmap(const QString &path, const QRect &box);

private:
    bool fail(const QString &text);

    Destination m_destination;
    PageFormat m_format;
    std::unique_ptr<PageSink> m_sink;
    State m_state = State::Opened;
    QString m_name;
    QString m_error;
    QPicture m_page;
    QPainter m_painter;
    bool m_pageOpen = false;
    int m_pagesEnded = 0;
};

} // namespace report
