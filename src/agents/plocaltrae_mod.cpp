/*
 * Reads the highest locality code from the last row of LOCALIDAD in ILOCALIDAD order and proposes
 * the next code.
 */
#include "plocaltrae_mod.h"

#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include <limits>

namespace PLOCALTRAE_MOD {

bool Execute(qint16 &LocCod)
{
    if (db::Database *dbase = AppDb()) {
        db::TableCursor cursor(
            *dbase, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
        // Ascending codes: the last row holds the highest.
        if (cursor.open() && !cursor.eof()) {
            cursor.moveLast();
            LocCod = qint16(cursor.number("LocCod"));
        }
        dbase->freeLocks();
    }
    // A stored highest of 41 gives 42, while 32767 cannot be raised in a qint16 and is refused. An
    // empty table or a failed open raises the caller's value instead.
    if (LocCod >= std::numeric_limits<qint16>::max()) {
        LocCod = 0;
        messages::warning(FullMessage);
        return false;
    }
    LocCod = qint16(LocCod + 1);
    return true;
}

} // namespace PLOCALTRAE_MOD
