/*
 * Reads one deed header by key through a read-only cursor and copies three fields to the caller's
 * variables; any error is kept in one DbError and shown once at the end.
 */
#include "deeds/ptraeperce_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PTRAEPERCE_MOD {

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date &PCabFecha, Currency &PCabPadCuit,
    qint16 &PCabPadNro)
{
    // Starts as the no-database error so that a missing AppDb is shown; it is cleared once a
    // database is there.
    db::DbError error = noAppDbError();
    bool found = false;
    if (db::Database *database = AppDb()) {
        error.clear();
        db::TableCursor header(
            *database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
        const auto key
            = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
        if (header.open(&error)) {
            found = record_access::find(header, key.indexValues());
            if (found) {
                PCabFecha = header.date(QStringLiteral("PCabFecha"));
                PCabPadCuit = header.currency(QStringLiteral("PCabPadCuit"));
                PCabPadNro = qint16(header.number(QStringLiteral("PCabPadNro")));
            } else {
                error = header.lastError();
            }
        }
        // Locks are released whether or not the row was found.
        database->freeLocks();
    }
    if (error)
        deed_store::showError(error);
    return found;
}

} // namespace PTRAEPERCE_MOD
