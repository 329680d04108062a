/*
 * Prints the OPERA table through the report viewer. codesByConcept orders every code above 0 by
 * its concept, then Execute looks each code up through IOPERA and hands the row to a Printout.
 * Printout owns the vertical position `line` and the page count, and each band is placed the same
 * way: call pageCheck with the band's height, draw it at `line`, then add the height. pageCheck
 * draws the footer of the page it closes and the header of the page it opens. The last call, with
 * end set, only closes the final page.
 */
#include "reference/rnomencla_mod.h"

#include "reference/nomenclator_grid.h"

#include "platform/db/table_cursor.h"
#include "platform/values/spanish_order.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/report/qv_rprin_mod.h"
#include "runtime/report/qvrview.h"
#include "runtime/settings/regional.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace RNOMENCLA_MOD {

namespace {

// Report units per line; pageBudget counts the page in these.
constexpr int LineHeight = 15;
// After a footer drawn at f, line moves to f + 19, one unit past the footer's 18-unit frame.
constexpr int FooterStep = 19;
// Left and Right are the alignment values handed to QVDrawText.
constexpr int Left = 256;
constexpr int Right = 258;

// Two decimals always; used for the minimums and fixed amounts.
const QString AmountPicture = QStringLiteral("###0.00;-##0.00");

// Numbers print with the locale's decimal separator.
QString localNumber(const Variant &value, const QString &picture)
{
    // For example, 1234.5 formats as "1234.50" and prints as "1234,50" when the locale's separator
    // is a comma.
    QString text = qv_stdfu_mod::FormatPicture(value, picture);
    return text.replace(QLatin1Char('.'), regional::current().decimal);
}

// One font request for QVAttris: regular weight and black unless given.
struct Font
{
    const char *name;
    int size;
    bool bold = false;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Position, page number, date and footer live in one object so that pageCheck, the band drawers
// and the footer all share them.
class Printout
{
public:
    // line starts past the budget, although the first pageCheck breaks anyway because firstCheck
    // is set.
    explicit Printout(QVRView &view, int budget)
        : v(view)
        , P(budget)
        , line(budget + 3)
    { }

    QVRView &v;
    // The lowest position a band may reach on a page.
    const int P;
    int line;
    int page = 0;
    // Forces the first pageCheck to open a page whatever the position; no footer is drawn until
    // pageOpen is set.
    bool firstCheck = true;
    bool pageOpen = false;
    QString footer;
    Date date = EmptyDate;

    void font(const Font &f)
    {
        v.QVAttris(QString::fromLatin1(f.name), f.size, f.bold, 0, 0, 0, 0, f.red, f.green, f.blue,
            0, 0, 0, 0);
    }
    void text(const QString &t, int l, int top, int r, int bottom, int align = Left)
    {
        v.QVDrawText(t, l, top, r, bottom, align);
    }
    void frame(int top, int bottom)
    {
        v.QvDrawRect(0, top, 729, bottom, 1, 0, 0, 0, 0, 255, 255, 255);
    }

    // Breaks the page when a band of height h after an increment s does not fit.
    void pageCheck(int h, int s, bool end)
    {
        // Example: with P at 1005 and line at 900, an operation of 157 needs 1057, which is more
        // than 1005, so the page breaks.
        const int next = line + s;
        if (!firstCheck && P >= next + h) {
            line = next;
            return;
        }
        firstCheck = false;
        if (pageOpen) {
            // While the position is still inside the budget, the footer goes just below it at P +
            // 1; otherwise it goes where the increment put it. In the example above, 900 < 1005,
            // so the footer lands at 1006.
            const int f = next < P ? P + 1 : next;
            drawFooter(f);
            line = f + FooterStep;
        }
        // The closing call stops here, so no empty page follows the last one.
        if (end)
            return;
        v.QVNewPage();
        pageOpen = true;
        ++page;
        drawHeader();
        // Bands start below the 61-unit header, whose frame ends at 60.
        line = HeaderHeight;
    }

    void drawHeader()
    {
        v.QvDrawBitmap(QStringLiteral(".\\Logo11.jpg"), 6, 5, 51, 56);
        frame(0, 60);
        font({ "Calibri", 9 });
        text(qvdtfun_mod::DateToText(Variant(date), QStringLiteral("dd/mm/yyyy")), 650, 6, 707, 19);
        // page is incremented before drawHeader runs, so the first page shows 1.
        text(qv_stdfu_mod::FormatPicture(Variant(double(page)), QStringLiteral("#####0;-####0")),
            678, 33, 713, 46, Right);
        font({ "Calibri", 12 });
        text(QStringLiteral("Fecha"), 606, 6, 643, 24);
        text(QStringLiteral("Hoja"), 606, 33, 635, 51);
        font({ "Calibri", 14, true, 0, 0, 192 });
        text(QStringLiteral("Nomenclador de Operaciones"), 247, 4, 481, 26);
        font({ "taho", 14, true, 0, 0, 128 });
        text(QStringLiteral("ESCRIBANOS PÚBLICOS"), 251, 32, 480, 53);
    }

    void drawHeadings()
    {
        // The frame runs to t + 97, one unit short of HeadingsHeight (98), so the next band starts
        // right below it.
        const int t = line;
        frame(t, t + 97);
        font({ "Calibri", 10, true });
        text(QStringLiteral("Nº Oper"), 4, t + 5, 49, t + 19);
        text(QStringLiteral("Concepto"), 128, t + 5, 179, t + 19);
        text(QStringLiteral("Alic."), 344, t + 5, 365, t + 19);
        text(QStringLiteral("Importe Mínimo"), 417, t + 5, 506, t + 19);
        text(QStringLiteral("Importe Fijo"), 547, t + 5, 613, t + 19);
        text(QStringLiteral("Inmueble"), 654, t + 5, 705, t + 19);
        const int rows[][2] = { { 17, 31 }, { 30, 44 }, { 42, 56 } };
        // Three caption rows for 2015, 2016 and 2017, the later periods that drawOperation prints
        // under the current one.
        for (int k = 0; k < 3; ++k) {
            const QString year = QString::number(2015 + k);
            text(QStringLiteral("Alic.") + year, 344, t + rows[k][0], 393, t + rows[k][1]);
            text(QStringLiteral("Importe Mínimo") + year, 417, t + rows[k][0], 534, t + rows[k][1]);
            text(QStringLiteral("Importe Fijo") + year, 547, t + rows[k][0], 641, t + rows[k][1]);
        }
        text(QStringLiteral("Norma1"), 4, t + 57, 48, t + 71);
        text(QStringLiteral("Norma2"), 320, t + 57, 364, t + 71);
        text(QStringLiteral("Descripción"), 4, t + 69, 65, t + 83);
        text(QStringLiteral("Cálculo"), 4, t + 82, 41, t + 96);
    }

    void drawOperation(const db::TableCursor &c)
    {
        const auto value = [&c](const char *field) { return c.value(QString::fromLatin1(field)); };
        const auto upper = [&c](const char *field) {
            return trimRight(c.text(QString::fromLatin1(field))).toUpper();
        };
        const int t = line;
        // OperationHeight is 157, so the frame's bottom at t + 156 is the last unit of the band.
        frame(t, t + 156);
        font({ "Calibri", 9 });
        text(localNumber(value("OperaNro"), QStringLiteral("###0;-##0")), 4, t + 5, 27, t + 18,
            Right);
        text(upper("OperaConcepto"), 34, t + 5, 273, t + 18);
        // One line a period: the rate as stored (a fraction), minimum, fixed amount.
        const char *periods[][3] = { { "OperaAlic", "OperaMinimo", "OperaImpFijo" },
            { "OperaAlic2015", "OperaMin2015", "OperaFijo2015" },
            { "OperaAlic2016", "OperaMin2016", "OperaFijo2016" },
            { "OperaAlic2017", "OperaMin2017", "OperaFijo2017" } };
        const int tops[] = { 5, 23, 42, 62 };
        // Period k's line starts at tops[k], and each value box is 13 units high.
        for (int k = 0; k < 4; ++k) {
            const int top = t + tops[k], bottom = top + 13;
            text(localNumber(value(periods[k][0]).toCurrency(), nomenclator_grid::RatePicture), 320,
                top, 369, bottom, Right);
            text(localNumber(value(periods[k][1]).toCurrency(), AmountPicture), 441, top, 482,
                bottom, Right);
            text(localNumber(value(periods[k][2]).toCurrency(), AmountPicture), 560, top, 601,
                bottom, Right);
        }
        // The property flag prints as a whole number, so 1 prints as "1".
        text(localNumber(Variant(double(value("OperaInmue").toInt64())), QStringLiteral("0")), 677,
            t + 5, 682, t + 18, Right);
        text(upper("OperaNorma1"), 4, t + 82, 303, t + 95);
        text(upper("OperaNorma2"), 320, t + 82, 709, t + 95);
        text(upper("OperaDescrip"), 4, t + 101, 603, t + 114);
        // The calculation keeps its case and spaces, and only its first 200 characters print, 100
        // to a line; a 250-character text loses its last 50.
        const QString calculo = c.text(QStringLiteral("OperaCalculo"));
        text(calculo.left(100), 4, t + 119, 603, t + 132);
        text(calculo.mid(100, 100), 4, t + 137, 603, t + 150);
    }

    void drawFooter(int f)
    {
        frame(f, f + 18);
        font({ "Calibri", 8 });
        text(footer, 8, f + 3, 367, f + 15);
    }
};

// The description of the last SISTEMA row numbered above 0; empty when there is none.
QString footerText(db::Database &dbase)
{
    db::TableCursor c(dbase, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"), true);
    QString footer;
    if (!c.open())
        return footer;
    // Every row from number 0 upward is visited, so the footer ends as the description of the last
    // row above 0 in ISISTEMA order.
    for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { Variant::integer(0) }); !c.eof();
         c.moveNext())
        if (c.number(QStringLiteral("SistemaNro")) > 0)
            footer = trimRight(c.text(QStringLiteral("SistemaDescrip")));
    // The error is shown and the text found so far is still returned.
    record_access::reportReadError(c.readError());
    return footer;
}

// The codes above 0 in the order of their concepts, the alphabet's as the nomenclator's list
// shows them (concepts alike in the order of IOPER1); false when they could not all be read.
bool codesByConcept(db::Database &dbase, std::vector<qint16> &codes)
{
    struct Operation
    {
        qint16 code;
        QString conceptText;
    };
    std::vector<Operation> operations;
    db::TableCursor c(dbase, QStringLiteral("OPERA"), QStringLiteral("IOPER1"), true);
    if (!c.open())
        return false;
    // No seek is made, so the loop starts at the first row in IOPER1 order.
    for (; !c.eof(); c.moveNext()) {
        const qint64 code = c.number(QStringLiteral("OperaNro"));
        if (code > 0)
            operations.push_back({ qint16(code), c.text(QStringLiteral("OperaConcepto")) });
    }
    // codes is only appended to after a clean read, so on failure it is left as it was.
    if (record_access::reportReadError(c.readError()))
        return false;
    std::stable_sort(
        operations.begin(), operations.end(), [](const Operation &a, const Operation &b) {
            return spanish_order::compare(a.conceptText, b.conceptText) < 0;
        });
    for (const Operation &o : operations)
        codes.push_back(o.code);
    return true;
}

} // namespace

// Example: a page 900 units high gives 900 - 45 = 855, and any page of 1050 or more gives 1005,
// which is 67 lines.
int pageBudget(int pageHeight)
{
    return pageHeight < 70 * LineHeight ? pageHeight - 3 * LineHeight : 67 * LineHeight;
}

void Execute()
{
    // "N" is the starting answer; AskDestination may change it and returns false when the question
    // is cancelled.
    QString destination = QStringLiteral("N");
    if (!qv_askm_mod::AskDestination(QStringLiteral("Nomenclador"), destination))
        return;
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    QVRView &v = ReportViewer();
    v.QVAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    int32_t px = 96, py = 96;
    QV_RPRIN_MOD::SetReportLanguage(QStringLiteral("spa"));
    // px and py go in at 96, and py is what pageBudget receives afterwards.
    v.QVPrintInit(QVRView::DestinationNumber(destination), px, py, QStringLiteral("QVPRN.INI"),
        QString(), QString(), 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    // When the document name is refused, the printer is ended without any page.
    if (v.QVSetDocName(QStringLiteral("Nomenclador")) == 0) {
        v.QVEndPrinter();
        return;
    }
    Printout out(v, pageBudget(py));
    // The viewer is given the same budget and line height as the Printout.
    v.PageLines = out.P;
    v.LineHeight = LineHeight;
    v.Output = destination;
    QString datePattern = QStringLiteral("yyyy-mm-dd");
    int dateError = 0;
    out.date = qv_stdfu_mod::TextToDateAuto(qv_stdfu_mod::NowText(), datePattern, dateError);

    // The first check opens page 1 and draws its header; no footer is drawn because no page was
    // open yet.
    out.pageCheck(HeadingsHeight, 0, false);
    out.drawHeadings();
    out.line += HeadingsHeight;
    // Read before any break can draw a footer.
    out.footer = footerText(*dbase);

    std::vector<qint16> codes;
    // A second cursor, in IOPERA order, fetches each code's full row.
    db::TableCursor c(*dbase, QStringLiteral("OPERA"), QStringLiteral("IOPERA"), true);
    if (codesByConcept(*dbase, codes) && c.open()) {
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        // When the viewer reports a stop, the loop ends, and the pages already drawn are still
        // closed below.
        for (size_t i = 0; i < codes.size() && !v.Stopped(); ++i) {
            // A code that find does not locate is skipped; only a read error ends the loop.
            if (!record_access::find(c, { Variant::integer(codes[i]) })) {
                if (c.readError())
                    break; // shown
                continue;
            }
            // Each operation gets its own check, so one block is never split across two pages.
            out.pageCheck(OperationHeight, 0, false);
            out.drawOperation(c);
            out.line += OperationHeight;
            // The window system gets its turn during a long printout.
            if (sinceEvents.elapsed() > 10) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
        }
    }
    // With line at 0 and an increment of P + 1, next is P + 1, which never fits. The last footer
    // is drawn at P + 1, and because end is set, no new page opens.
    out.line = 0;
    out.pageCheck(0, out.P + 1, true);
    v.QVEndPage();
    v.QVEndDocument();
    v.QVEndPrinter();
    // Frees the engine's locks taken by the cursors above.
    dbase->freeLocks();
}

} // namespace RNOMENCLA_MOD
