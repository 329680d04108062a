/*
 * Finds an agent's due date in two reads: the agent's group from MAESTRO field MaeDia, then the
 * VENAGENTE row keyed by year, month and that group. Each read opens a read-only cursor and
 * separates a database error from a missing row; a missing row leaves group at 0 or the date
 * empty. Execute turns each outcome into its message box and sets VenFecha only on success.
 */
#include "ptraevenc_mod.h"

#include "agents/agents_support.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

namespace PTRAEVENC_MOD {

namespace {

// The agent's due-day group, 0 when the agent is unknown or has none.
bool readGroup(db::Database &dbase, const QString &agent, qint16 &group, db::DbError &error)
{
    db::TableCursor cursor(dbase, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    if (!cursor.open(&error))
        return false;
    const Variant key(agent);
    cursor.seek(db::TableCursor::Seek::GreaterOrEqual, { key });
    // A missing agent leaves group untouched, so the caller starts it at 0 to read it as no group.
    if (!cursor.eof() && cursor.currentKeyEquals({ key }))
        group = qint16(cursor.number("MaeDia"));
    error = cursor.lastError();
    return !error;
}

bool readDueDate(
    db::Database &dbase, qint16 year, qint16 month, qint16 group, Date &due, db::DbError &error)
{
    db::TableCursor cursor(dbase, QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"), true);
    if (!cursor.open(&error))
        return false;
    const QList<Variant> key { Variant::integer(year), Variant::integer(month),
        Variant::integer(group) };
    // The key follows the index order of year, month, group. The seek can stop on a later key,
    // hence the equality check.
    cursor.seek(db::TableCursor::Seek::GreaterOrEqual, key);
    if (!cursor.eof() && cursor.currentKeyEquals(key))
        due = cursor.date("VenFecha");
    error = cursor.lastError();
    return !error;
}

} // namespace

bool Execute(const QString &MaeAgente, const qint16 &VenAno, const qint16 &VenMes, Date &VenFecha)
{
    // Cleared first so that every false return leaves the empty date.
    VenFecha = EmptyDate;
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    qint16 group = 0;
    db::DbError error;
    if (!readGroup(*dbase, MaeAgente, group, error)) {
        agents_support::showDbError(error);
        return false;
    }
    // Both an unknown agent and a MaeDia of 0 end here with the same message.
    if (group == 0) {
        messages::info(QStringLiteral("Agente sin Fecha Vencimiento!"));
        return false;
    }
    Date due = EmptyDate;
    if (!readDueDate(*dbase, VenAno, VenMes, group, due, error)) {
        agents_support::showDbError(error);
        return false;
    }
    // Locks are freed only on this path; the earlier returns skip it.
    dbase->freeLocks();
    if (due.isEmpty()) {
        messages::info(QStringLiteral("No encuentra Fecha Vencimiento!"));
        return false;
    }
    VenFecha = due;
    return true;
}

} // namespace PTRAEVENC_MOD
