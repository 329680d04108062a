/*
 * Scans LOCALIDAD in ILOCALIDAD order for a postal code equal to the given one once both are
 * trimmed, and stops at the first match. If the table cannot be opened, flag stays 0.
 */
#include "pchequeacodpos_mod.h"

#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PCHEQUEACODPOS_MOD {

bool Execute(const QString &LocPos, int &flag)
{
    flag = 0;
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    const QString wanted = LocPos.trimmed();
    db::TableCursor cursor(*dbase, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
    if (cursor.open()) {
        for (; !cursor.eof() && flag == 0; cursor.moveNext())
            if (cursor.text("LocPos").trimmed() == wanted)
                flag = 1;
        // A read error is reported, but a match found before it still counts.
        record_access::reportReadError(cursor.readError());
    }
    dbase->freeLocks();
    return flag == 1;
}

} // namespace PCHEQUEACODPOS_MOD
