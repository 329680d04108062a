#include "ptraeultpadron_mod.h"

#include "platform/db/statement.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

#include <limits>

namespace PTRAEULTPADRON_MOD {

qint16 nextNumber(db::Database &database, db::DbError *error)
{
    // Deeds keep the number of a taxpayer the roll may no longer hold: both count.
    db::DbError failed;
    db::Statement highest(database,
        QStringLiteral("SELECT MAX(n) FROM (SELECT MAX(PadronNro) AS n FROM PADRON "
                       "UNION ALL SELECT MAX(PCabPadNro) FROM PERCABE)"),
        &failed);
    qint64 number = 0;
    if (highest.isValid() && highest.step(&failed) == db::Statement::Step::Row
        && !highest.isNull(0))
        number = std::max<qint64>(highest.int64(0), 0);
    database.freeLocks();
    if (!failed && number >= std::numeric_limits<qint16>::max())
        failed = { db::ErrNumericOverflow, FullMessage };
    if (failed) {
        if (error)
            *error = failed;
        return 0;
    }
    return qint16(number + 1);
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
