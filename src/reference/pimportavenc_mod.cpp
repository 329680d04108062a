/*
 * Loads presentation due dates into VENAGENTE from a semicolon-separated file. readRecord checks
 * each line (month 1 to 12, due-day group 8, 9 or 10) and appends it to a vector. store runs
 * inside reference_import::storeAll's transaction. It first walks the table once to map each
 * stored (year, month, group) key to a bookmark. Then, for each line, it either jumps to that
 * bookmark and changes only VenFecha, or adds a full row and records the new row's bookmark.
 */
#include "pimportavenc_mod.h"

#include "platform/db/table_cursor.h"
#include "reference_import.h"
#include "runtime/data/qvdfapi_mod.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace PIMPORTAVENC_MOD {

namespace {

// VenAno, VenMes and VenDia form the three-column key, and VenDia holds the due-day group.
struct DueDate
{
    qint16 VenAno = 0;
    qint16 VenMes = 0;
    qint16 VenDia = 0;
    Date VenFecha;
    QString VenDesc;
};

// Only the month and the group are range-checked; the year is accepted as read.
qvdfapi_mod::RecordResult readRecord(std::vector<DueDate> &rows)
{
    DueDate r;
    qvdfapi_mod::DfReadNumber(r.VenAno);
    qvdfapi_mod::DfReadNumber(r.VenMes);
    qvdfapi_mod::DfReadNumber(r.VenDia);
    qvdfapi_mod::DfReadDate(r.VenFecha, QStringLiteral("dmy"), QStringLiteral("/"));
    qvdfapi_mod::DfReadText(r.VenDesc, 16);
    if (!qvdfapi_mod::RecordReadOk())
        return qvdfapi_mod::RecordResult::Unreadable;
    if (r.VenMes < 1 || r.VenMes > 12) {
        qvdfapi_mod::RecordFailed(QStringLiteral("El mes %1 no está entre 1 y 12").arg(r.VenMes));
        return qvdfapi_mod::RecordResult::Unreadable;
    }
    // For example, 9 passes, while 11 is rejected and its value appears in the message.
    if (r.VenDia != 8 && r.VenDia != 9 && r.VenDia != 10) {
        qvdfapi_mod::RecordFailed(
            QStringLiteral("El día de presentación %1 no es 8, 9 ni 10").arg(r.VenDia));
        return qvdfapi_mod::RecordResult::Unreadable;
    }
    rows.push_back(r);
    return qvdfapi_mod::RecordResult::Stored;
}

using Key = std::tuple<qint16, qint16, qint16>;

// Where each stored period is, found in one walk: a seek per line on the three-column key costs
// far more than the walk.
bool storedPeriods(db::TableCursor &cursor, std::map<Key, qint64> &where, db::DbError &error)
{
    // When a key appears twice in the table, the bookmark of the later row in index order wins.
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext())
        where[{ qint16(cursor.number("VenAno")), qint16(cursor.number("VenMes")),
            qint16(cursor.number("VenDia")) }]
            = cursor.bookmark();
    // lastError after the loop separates a walk that reached the end from one stopped by a read
    // error.
    error = cursor.lastError();
    return !error;
}

// Writes every line; written gets the periods stored (a period met twice in the file counts
// once).
bool store(const std::vector<DueDate> &rows, db::Database &dbase, db::DbError &error,
    std::set<Key> &written)
{
    db::TableCursor cursor(dbase, QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"));
    std::map<Key, qint64> where;
    if (!cursor.open(&error) || !storedPeriods(cursor, where, error))
        return false;
    for (const DueDate &r : rows) {
        const Key key { r.VenAno, r.VenMes, r.VenDia };
        // Inserted before the write, so a key counts once however many lines carry the same year,
        // month and group.
        written.insert(key);
        const auto found = where.find(key);
        if (found != where.end()) {
            // A stored period takes the new date and keeps its description.
            if (!cursor.gotoBookmark(found->second) || !cursor.edit(&error)
                || !cursor.setValue(QStringLiteral("VenFecha"), r.VenFecha, &error)
                || !cursor.update(&error)) {
                // gotoBookmark can fail without filling error, so the cursor's error is taken then
                // and storeAll has something to show.
                if (!error)
                    error = cursor.lastError();
                return false;
            }
            continue;
        }
        // A new period gets all five fields. Its bookmark is recorded after update, so a later
        // line for the same period edits this row instead of adding a second one.
        cursor.addNew();
        if (!cursor.setValue(QStringLiteral("VenAno"), Variant::integer(r.VenAno), &error)
            || !cursor.setValue(QStringLiteral("VenMes"), Variant::integer(r.VenMes), &error)
            || !cursor.setValue(QStringLiteral("VenDia"), Variant::integer(r.VenDia), &error)
            || !cursor.setValue(QStringLiteral("VenFecha"), r.VenFecha, &error)
            || !cursor.setValue(QStringLiteral("VenDesc"), r.VenDesc, &error)
            || !cursor.update(&error))
            return false;
        where[key] = cursor.lastModified();
    }
    return true;
}

} // namespace

bool Execute()
{
    return reference_import::chooseAndImport(
        QStringLiteral("ACTUALIZACION DE TABLAS DE VENCIMIENTOS"), ImportFrom);
}

bool ImportFrom(const QString &fileName)
{
    std::vector<DueDate> rows;
    const auto storeRows = [&]() -> std::optional<QString> {
        // Lives outside store so the closing message counts distinct periods, not lines.
        std::set<Key> written;
        if (!reference_import::storeAll([&](db::Database &dbase, db::DbError &error) {
                return store(rows, dbase, error, written);
            }))
            return std::nullopt;
        return QStringLiteral("Proceso Terminado: %1.")
            .arg(reference_import::counted(int(written.size()),
                QStringLiteral("vencimiento importado"),
                QStringLiteral("vencimientos importados")));
    };
    // The last argument is the message for a file that yields no due dates.
    const auto outcome = qvdfapi_mod::ImportFile(
        fileName, 37, QStringLiteral(";"), [&] { return readRecord(rows); }, storeRows,
        QStringLiteral("El archivo no tiene vencimientos. La tabla no cambió."));
    return outcome.errorFlag == 0;
}

} // namespace PIMPORTAVENC_MOD
