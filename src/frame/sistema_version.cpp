/*
 * Reads SISTEMA through its ISISTEMA index from key 0 onward and keeps the version and update date
 * of the last row numbered above 0. The output is reset first, so an empty table or one with no
 * numbered rows gives a zero version and the empty date.
 */
#include "frame/sistema_version.h"

#include "platform/db/table_cursor.h"

bool readSistemaVersion(db::Database &database, SistemaVersion *out, db::DbError *error)
{
    *out = SistemaVersion();
    db::TableCursor sistema(database, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"), true);
    if (!sistema.open(error))
        return false;
    sistema.seek(db::TableCursor::Seek::GreaterOrEqual, { Variant::integer(0) });
    for (; !sistema.eof(); sistema.moveNext()) {
        if (sistema.number(QStringLiteral("SistemaNro")) > 0) {
            out->version = sistema.currency(QStringLiteral("SistemaVs"));
            out->lastUpdate = sistema.date(QStringLiteral("SistemaFecAct"));
        }
    }
    if (sistema.readError()) {
        if (error)
            *error = sistema.readError();
        return false;
    }
    return true;
}
