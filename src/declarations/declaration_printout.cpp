/*
 * Supports the printing of declaration reports: reading the foot text from SISTEMA, today's date,
 * and a run that drives a form_printout::Run through Pages. run asks the user, reads the foot text
 * and then the caller's data, frees the locks, opens the printer and lets the caller's bands draw
 * before a final page step. A scope guard clears pages.printer on every return, since the printer
 * is local to run.
 */
#include "declarations/declaration_printout.h"

#include "deeds/deed_store.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/report/qvrview.h"

#include <QScopeGuard>

namespace declaration_printout {

namespace {

constexpr int LineHeight = 19;

} // namespace

// The text is cleared first, then the walk from key 0 keeps the last row with SistemaNro above 0;
// with rows 1 and 2, the text of row 2 wins.
bool readFootText(db::Database &database, QString *text, db::DbError *error)
{
    text->clear();
    db::TableCursor sistema(database, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"), true);
    if (!sistema.open(error))
        return false;
    sistema.seek(db::TableCursor::Seek::GreaterOrEqual, { Variant::integer(0) });
    for (; !sistema.eof(); sistema.moveNext())
        if (sistema.number(QStringLiteral("SistemaNro")) > 0)
            *text = sistema.text(QStringLiteral("SistemaDescrip"));
    return deed_store::readOk(sistema, error);
}

Date today()
{
    QString pattern = QStringLiteral("yyyy-mm-dd");
    int flag = 0;
    // The current time's text is converted by pattern; the flag it sets is not read.
    return qv_stdfu_mod::TextToDateAuto(qv_stdfu_mod::NowText(), pattern, flag);
}

void Pages::ensureRoom(int advance, bool final, int needed)
{
    step(*printer, advance, final, needed, foot, header);
}

void Pages::drawFootText(int top, int left, int right)
{
    printer->font(QStringLiteral("Calibri"), 8, false);
    printer->text(footText, left, top + 3, right, top + 15);
}

void run(Pages &pages, const QString &title,
    const std::function<bool(db::Database &, db::DbError *)> &read,
    const std::function<void()> &bands)
{
    form_printout::Run printer(ReportViewer());
    pages.printer = &printer;
    // Pages must not keep a pointer to the local printer once run returns, by any path.
    const auto forget = qScopeGuard([&pages] { pages.printer = nullptr; });
    if (!printer.ask(title))
        return;
    db::Database *data = AppDb();
    if (!data)
        return;
    db::DbError error;
    // The caller's read runs only after the foot text is read; either failure stops the printer
    // and shows the error.
    if (!readFootText(*data, &pages.footText, &error) || !read(*data, &error)) {
        printer.stop();
        deed_store::showError(error);
        return;
    }
    data->freeLocks();
    if (!printer.open(LineHeight, 70, 67))
        return;
    pages.pageLength = printer.pageLength();
    pages.y = pages.pageLength + 3;
    pages.firstPage = true;
    bands();
    // The closing step runs from y 0 with an advance of pageLength + 1, marked final, after all
    // the bands.
    pages.y = 0;
    pages.ensureRoom(pages.pageLength + 1, true, 0);
    printer.finish();
}

} // namespace declaration_printout
