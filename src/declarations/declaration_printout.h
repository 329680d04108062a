// What the two printouts of a declaration (the sworn form and the operations detail) share: one
// run (the destination asked, everything read before the output opens and a read failure
// shown, the bands laid over pages, the last page closed with its foot), the foot text of the
// SISTEMA table and the date the pages carry.
#pragma once

#include "platform/db/database.h"
#include "platform/values/date.h"
#include "runtime/report/form_printout.h"

#include <QString>

#include <functional>

namespace declaration_printout {

// The foot text: SistemaDescrip of the last SISTEMA row numbered above 0.
bool readFootText(db::Database &database, QString *text, db::DbError *error);
// Today's date, as the pages show it.
Date today();

// The pages of one run: the printout gives its page header and foot.
struct Pages : form_printout::PageFlow
{
    form_printout::Run *printer = nullptr;
    QString footText;
    Header header;
    Foot foot;

    // The step before every band (see PageFlow::step) with this printout's header and foot.
    void ensureRoom(int advance, bool final, int needed);
    // The foot text in Calibri 8, from left to right, at the foot's top.
    void drawFootText(int top, int left, int right);
};

// Asks for the destination under the title and reads the foot text and then what `read` reads
// (a failure is shown and nothing is printed); opens the output, has `bands` draw the bands and
// closes the last page. Only reads the database.
void run(Pages &pages, const QString &title,
    const std::function<bool(db::Database &, db::DbError *)> &read,
    const std::function<void()> &bands);

} // namespace declaration_printout
