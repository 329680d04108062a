/*
 * Scans all of LOCALIDAD in ILOCALIDAD order with a LIKE-style containment test and keeps the last
 * locality that matches.
 */
#include "ppostaltrae_mod.h"

#include "agents_support.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PPOSTALTRAE_MOD {

bool Execute(const QString &LocPos, qint16 &LocCod, QString &LocDes, qint16 &LocProv, int &found)
{
    found = 0;
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::TableCursor cursor(*dbase, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
    if (cursor.open()) {
        // Every match is taken in code order, so the highest code wins.
        for (; !cursor.eof(); cursor.moveNext()) {
            // There is no break, so each later match overwrites the earlier one: matches at codes
            // 3 and 12 leave code 12.
            if (!agents_support::containsLike(cursor.text("LocPos"), LocPos))
                continue;
            LocCod = qint16(cursor.number("LocCod"));
            LocDes = cursor.text("LocDes");
            LocProv = qint16(cursor.number("LocProv"));
            found = 1;
        }
        // After a reported read error found is 0, even when a row had matched before the error.
        if (record_access::reportReadError(cursor.readError()))
            found = 0;
    }
    dbase->freeLocks();
    return found == 1;
}

} // namespace PPOSTALTRAE_MOD
