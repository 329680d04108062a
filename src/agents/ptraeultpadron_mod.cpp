#include "ptraeultpadron_mod.h"

#include "platform/db/table_cursor.h"
#include "runtime/app_database.h"

namespace PTRAEULTPADRON_MOD {

qint16 nextNumber(db::Database &database, db::DbError *error)
{
    db::TableCursor cursor(database, QStringLiteral("PADRON"), QStringLiteral("IPADRON"), true);
    if (!cursor.open(error))
        return 0;
    qint64 highest = 0;
    // Ascending roll numbers: the last row at or above 1 holds the highest positive one.
    if (cursor.seek(db::TableCursor::Seek::GreaterOrEqual, { Variant::integer(1) })) {
        cursor.moveLast();
        highest = cursor.number("PadronNro");
    }
    database.freeLocks();
    return qint16(highest + 1);
}

void Execute(qint16 &PadronNro)
{
    PadronNro = 0;
    if (db::Database *dbase = AppDb())
        PadronNro = nextNumber(*dbase);
}

} // namespace PTRAEULTPADRON_MOD
