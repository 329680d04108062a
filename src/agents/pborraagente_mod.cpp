/*
 * Deletes an agent and its dependent rows in one transaction. Before that, measure counts what
 * would go and describe turns the counts into the confirmation sentence. Tables whose index starts
 * with the agent code are walked only over that agent's range. The two roll tables are scanned row
 * by row. Every path that reaches the database frees its locks, and failures go to the shared
 * database error box.
 */
#include "pborraagente_mod.h"

#include "agents_support.h"
#include "platform/db/statement.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

namespace PBORRAAGENTE_MOD {

namespace {

// Inside the transaction the write lock is already ours, so rows are removed without a wait.

// Tables whose index begins with the agent code: the agent's rows are together.
bool deleteRange(db::Database &dbase, const char *table, const char *index, const QString &code,
    db::DbError *error)
{
    db::TableCursor cursor(dbase, QString::fromLatin1(table), QString::fromLatin1(index));
    if (!cursor.open(error))
        return false;
    bool ok = true;
    // The callback returns false on the first failed remove, which stops the walk with that error
    // already written.
    const int visited = record_access::forEachMatching(cursor, { code }, [&](db::TableCursor &c) {
        ok = c.remove(error);
        return ok;
    });
    // A negative visit count is taken as a read error, reported only when no remove failed.
    if (ok && visited < 0) {
        *error = cursor.readError();
        return false;
    }
    return ok;
}

// Tables whose key begins with another field: every row is looked at.
bool deleteScan(db::Database &dbase, const char *table, const char *index, const QString &code,
    db::DbError *error)
{
    db::TableCursor cursor(dbase, QString::fromLatin1(table), QString::fromLatin1(index));
    if (!cursor.open(error))
        return false;
    for (; !cursor.eof(); cursor.moveNext()) {
        // The comparison ignores trailing blanks.
        if (agents_support::sameKeyText(cursor.text("MaeAgente"), code) && !cursor.remove(error))
            return false;
    }
    // The loop ends the same way at end or on a read error, so the cursor's error is checked after
    // it.
    if (cursor.readError()) {
        *error = cursor.readError();
        return false;
    }
    return true;
}

// The chain stops at the first failure with its error set; MAESTRO, the agent row itself, goes
// last.
bool deleteAll(db::Database &dbase, const QString &code, db::DbError *error)
{
    // Operation lines are found through IPERDETA1, whose deed key begins with the agent.
    return deleteRange(dbase, "CONSTANCIA", "ICONSTANCIA", code, error)
        && deleteRange(dbase, "DECLARA", "IDECLARA", code, error)
        && deleteRange(dbase, "PERCABE", "IPERCABE", code, error)
        && deleteRange(dbase, "PERDETA", "IPERDETA1", code, error)
        && deleteScan(dbase, "PERPADRON1", "IPERPADRON11", code, error)
        && deleteScan(dbase, "PERPADRON", "IPERPADRON", code, error)
        && deleteRange(dbase, "MAESTRO", "IMAESTRO", code, error);
}

} // namespace

bool measure(const QString &MaeAgente, Extent &extent)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    {
        // One statement gives all seven counts, with ?1 bound once and reused by every subquery.
        // The first count takes distinct deed keys, so a deed with several sequence rows counts
        // once; the second takes every PERCABE row.
        db::Statement counts(*dbase,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT DISTINCT PCabEsPro, PCabEsNro, "
                           "PCabEsAno, PCabEsBis FROM PERCABE WHERE MaeAgente = ?1)), "
                           "(SELECT COUNT(*) FROM PERCABE WHERE MaeAgente = ?1), "
                           "(SELECT COUNT(*) FROM DECLARA WHERE MaeAgente = ?1), "
                           "(SELECT COUNT(*) FROM CONSTANCIA WHERE MaeAgente = ?1), "
                           "(SELECT COUNT(*) FROM PERDETA WHERE MaeAgente = ?1), "
                           "(SELECT COUNT(*) FROM PERPADRON1 WHERE MaeAgente = ?1), "
                           "(SELECT COUNT(*) FROM PERPADRON WHERE MaeAgente = ?1)"),
            &error);
        // The code is bound without trailing blanks.
        if (counts.isValid() && counts.bind(1, Variant(trimRight(MaeAgente)), nullptr, &error)
            && counts.step(&error) == db::Statement::Step::Row) {
            extent = { counts.int64(0), counts.int64(1), counts.int64(2), counts.int64(3),
                counts.int64(4), counts.int64(5), counts.int64(6) };
        } else if (!error) {
            // A failure that left no error text takes the database's last error.
            error = dbase->lastError();
        }
    }
    // The block has already closed the statement before the locks are freed.
    dbase->freeLocks();
    if (error) {
        agents_support::showDbError(error);
        return false;
    }
    return true;
}

QString describe(const Extent &extent)
{
    const auto counted = [](qint64 n, const char *one, const char *many) {
        // The singular is used only for exactly 1; 0 takes the plural, as in "0 escrituras".
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
    };
    // A rectification copies every deed into its sequence: the versions are told apart, so that
    // a deed rectified once is not taken for two.
    QString deeds = counted(extent.deeds, "escritura", "escrituras");
    // The version count is added only when there are deeds.
    if (extent.deeds > 0)
        deeds += QStringLiteral(" (%1)").arg(counted(extent.versions, "versión", "versiones"));
    // Each version of a deed keeps its own set of parcels.
    QString parcels = counted(extent.parcels, "partida inmobiliaria", "partidas inmobiliarias");
    if (extent.parcelSets > 0)
        parcels += QStringLiteral(" (%1)").arg(
            counted(extent.parcelSets, "juego de partidas", "juegos de partidas"));
    // For example, 2 deeds in 3 versions and 1 declaration read "Se eliminarán 2 escrituras (3
    // versiones), 1 declaración jurada, …".
    return QStringLiteral("Se eliminarán %1, %2, %3, %4 y %5.")
        .arg(deeds, counted(extent.declarations, "declaración jurada", "declaraciones juradas"),
            counted(extent.certificates, "constancia", "constancias"),
            counted(extent.lines, "línea de operaciones", "líneas de operaciones"), parcels);
}

bool Execute(const QString &MaeAgente)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    bool committed = false;
    {
        db::Transaction t(*dbase);
        // Each step runs only if the one before succeeded.
        committed = t.begin(&error) && deleteAll(*dbase, MaeAgente, &error) && t.commit(&error);
    }
    // The transaction's scope has ended before the locks are freed.
    dbase->freeLocks();
    if (!committed) {
        // A failure that left no error text gets a general one, so the box has a message.
        if (!error)
            error = { db::ErrGeneral, QStringLiteral("El agente no se eliminó.") };
        agents_support::showDbError(error);
        return false;
    }
    messages::info(DeletedMessage);
    return true;
}

} // namespace PBORRAAGENTE_MOD
