#include "plocaltrae_mod.h"

#include "platform/db/table_cursor.h"
#include "runtime/app_database.h"

namespace PLOCALTRAE_MOD {

void Execute(qint16 &LocCod)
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
    LocCod = qint16(LocCod + 1);
}

} // namespace PLOCALTRAE_MOD
