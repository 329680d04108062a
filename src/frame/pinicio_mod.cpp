/*
 * Brings the schema up to date, then inserts the version row into SISTEMA unless a row with that
 * number is already found. The insert's duplicate flag and message are kept in file-level state,
 * which lastDuplicate and lastMessage report until the next run.
 */
#include "frame/pinicio_mod.h"

#include "frame/schema.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/record_access.h"

namespace PINICIO_MOD {

namespace {
int g_duplicate = 0;
QString g_message;
} // namespace

int lastDuplicate()
{
    return g_duplicate;
}

QString lastMessage()
{
    return g_message;
}

bool UpgradeDatabase(db::Database &database, db::DbError *error)
{
    // Reset first, so a run that fails early reports no duplicate left over from an earlier run.
    g_duplicate = 0;
    g_message.clear();
    if (!schema::ensure(database, error))
        return false;

    db::TableCursor sistema(database, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"));
    if (!sistema.open(error))
        return false;
    if (record_access::find(sistema, { Variant::integer(VersionRow) })) {
        g_duplicate = 1;
        g_message = record_access::DuplicateMessage;
        return true;
    }
    const auto st = record_access::insertRow(sistema, [](db::TableCursor &c) {
        return c.setValue(QStringLiteral("SistemaNro"), Variant::integer(VersionRow))
            && c.setValue(QStringLiteral("SistemaVs"), Variant(*Currency::fromText(VersionText)))
            && c.setValue(QStringLiteral("SistemaFecAct"), Variant(Date::today()))
            && c.setValue(QStringLiteral("SistemaDescrip"), Variant(VersionDescription));
    });
    g_duplicate = st.duplicate;
    g_message = st.message;
    // A duplicate reported by the insert still counts as success; any other error is copied out
    // when the caller gave a place for it.
    if (st.error && !st.duplicate) {
        if (error)
            *error = st.error;
        return false;
    }
    return true;
}

} // namespace PINICIO_MOD
