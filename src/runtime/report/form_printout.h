// What the printouts share: one run of a printout (destination prompt, hourglass, output opened and
// named, page length, output ended) and drawing in pixels of a 96-dpi page, with an origin so that
// a form's second copy is the first one drawn again further right or further down.
#pragma once

#include "platform/values/variant.h"

#include <QColor>
#include <QString>

#include <functional>

class QVRView;

namespace form_printout {

// Alignment codes of the drawing calls.
constexpr int Left = 256;
constexpr int Centred = 257;
constexpr int Right = 258;

class Run
{
public:
    explicit Run(QVRView &output);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Asks for the destination under the title and opens the output as a document of that name.
    // False when the prompt was cancelled or the name refused (the output is ended then).
    bool start(const QString &title, int lineHeight, int lines, int lastLine);
    // The two halves of start, for a printout that reads its data in between: the prompt (the
    // hourglass shows from then on), then the output.
    bool ask(const QString &title);
    bool open(int lineHeight, int lines, int lastLine);
    // Ends the output and the hourglass early, as before a message.
    void stop();
    int pageLength() const { return m_pageLength; }

    // Ends the page, the document and the output; true when the document reached its
    // destination (shown, printed or written).
    bool finish();

    // Drawing, relative to the origin.
    void setOrigin(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
    }
    void newPage();
    void font(const QString &name, int size, bool bold = false, bool italic = false,
        const QColor &colour = Qt::black);
    void text(const QString &text, int l, int t, int r, int b, int align = Left);
    void rect(int l, int t, int r, int b, bool grey = false);
    void line(int l, int t, int r, int b);
    // A picture of the image folder; a missing one is not drawn.
    void bitmap(const QString &name, int l, int t, int r, int b);

private:
    void resetAttributes();

    QVRView &m_out;
    QString m_title;
    QString m_destination;
    bool m_cursor = false;
    bool m_open = false;
    int m_pageLength = 0;
    int m_dx = 0;
    int m_dy = 0;
};

// Bands laid top-down over pages. Before each band, step() sends a band that would end below the
// page length whole to a new page, the old page getting its foot; the first band always begins
// page 1. A final step only closes the last page.
struct PageFlow
{
    // Draws the foot at its top and gives its height.
    using Foot = std::function<int(int top)>;
    // Draws the header of a new page and gives where its bands begin.
    using Header = std::function<int()>;

    void step(
        Run &run, int advance, bool final, int needed, const Foot &foot, const Header &header);

    int pageLength = 0;
    int y = 0;
    int pageCount = 0;
    bool firstPage = true;
};

// A number by a standard picture ("######0.00;-#####0.00"), with the regional decimal separator.
QString number(const Variant &value, const QString &picture);
// A number that says which one (a door, a registry, a first or last number, a CUIT): 0 or no
// value means none was given, which prints nothing rather than "0".
QString givenNumber(const Variant &value, const QString &picture);
// A date by its picture; empty for the empty date.
QString date(const Variant &value, const QString &picture = QStringLiteral("dd/mm/yyyy"));

} // namespace form_printout
