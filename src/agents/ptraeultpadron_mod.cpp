#include "ptraeultpadron_mod.h"

#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

#include <limits>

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
    db::DbError failed = cursor.readError();
    if (!failed && highest >= std::numeric_limits<qint16>::max())
        failed = { db::ErrNumericOverflow, FullMessage };
    if (failed) {
        if (error)
            *error = failed;
        return 0;
    }
    return qint16(highest + 1);
}

bool Execute(qint16 &PadronNro)
{
    PadronNro = 0;
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    PadronNro = nextNumber(*dbase, &error);
    if (error.number == db::ErrNumericOverflow)
        messages::warning(error.text);
    else
        record_access::reportReadError(error);
    return !error;
}

} // namespace PTRAEULTPADRON_MOD
