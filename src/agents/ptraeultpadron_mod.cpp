#include "ptraeultpadron_mod.h"

#include "platform/db/statement.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

namespace PTRAEULTPADRON_MOD {

qint16 nextNumber(db::Database &database, db::DbError *error)
{
    // The count of numbers given remembers taxpayers that left the roll; deeds keep the number
    // of a taxpayer the roll may no longer hold: all three count.
    db::DbError failed;
    db::Statement highest(database,
        QStringLiteral("SELECT MAX(n) FROM (SELECT MAX(PadronUltNro) AS n FROM PADRONULT "
                       "UNION ALL SELECT MAX(PadronNro) FROM PADRON "
                       "UNION ALL SELECT MAX(PCabPadNro) FROM PERCABE)"),
        &failed);
    qint64 number = 0;
    if (highest.isValid() && highest.step(&failed) == db::Statement::Step::Row
        && !highest.isNull(0))
        number = std::max<qint64>(highest.int64(0), 0);
    database.freeLocks();
    if (!failed && number >= LastNumber)
        failed = { db::ErrNumericOverflow, FullMessage };
    if (failed) {
        if (error)
            *error = failed;
        return 0;
    }
    return qint16(number + 1);
}

bool recordGiven(db::Database &database, qint16 PadronNro, db::DbError *error)
{
    // One row, only ever raised; a file that lost it gets it back.
    const Variant number = Variant::integer(PadronNro);
    return database.execute(QStringLiteral("INSERT INTO PADRONULT (PadronUltNro) SELECT ? "
                                           "WHERE NOT EXISTS (SELECT 1 FROM PADRONULT)"),
               { number }, error)
        && database.execute(
            QStringLiteral("UPDATE PADRONULT SET PadronUltNro = ? WHERE PadronUltNro < ?"),
            { number, number }, error);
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
