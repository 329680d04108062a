/*
 * Looks up one LOCALIDAD row by its code through a cursor on ILOCALIDAD and copies its postal
 * code.
 */
#include "ptraepostal_mod.h"

#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PTRAEPOSTAL_MOD {

bool Execute(const qint16 &LocCod, QString &LocPos)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::TableCursor cursor(*dbase, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
    bool found = false;
    // A failed open counts as not found and leaves LocPos unchanged.
    if (cursor.open() && record_access::find(cursor, { Variant::integer(LocCod) })) {
        LocPos = cursor.text("LocPos");
        found = true;
    }
    dbase->freeLocks();
    return found;
}

} // namespace PTRAEPOSTAL_MOD
