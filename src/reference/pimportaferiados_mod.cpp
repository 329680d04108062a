/*
 * Imports non-working dates from a semicolon-separated text file into table FERIADO. ImportFrom
 * gives qvdfapi_mod::ImportFile two callbacks. The first reads one line into a vector. The second
 * writes that vector in one transaction through reference_import::storeAll. store seeks each date
 * on index IFERIADO, adds only the dates it does not find, and counts both kinds for the closing
 * message that doneText builds.
 */
#include "pimportaferiados_mod.h"

#include "platform/db/table_cursor.h"
#include "reference_import.h"
#include "runtime/data/qvdfapi_mod.h"

#include <vector>

namespace PIMPORTAFERIADOS_MOD {

namespace {

// One line of the file: the date and a description of at most 40 characters.
struct NonWorkingDay
{
    Date FeriadoFecha;
    QString FeriadoDesc;
};

// Counts the dates it added and those it found stored already.
struct Stored
{
    int added = 0;
    int known = 0;
};

// Runs inside the transaction that storeAll opens, so a false return with error set rolls back
// every date added before the failure.
bool store(
    const std::vector<NonWorkingDay> &days, db::Database &dbase, db::DbError &error, Stored &stored)
{
    db::TableCursor cursor(dbase, QStringLiteral("FERIADO"), QStringLiteral("IFERIADO"));
    if (!cursor.open(&error))
        return false;
    for (const NonWorkingDay &d : days) {
        const QList<Variant> key { Variant(d.FeriadoFecha) };
        // A date already stored (or met before in the file) keeps its description.
        if (cursor.seek(db::TableCursor::Seek::Equal, key)) {
            ++stored.known;
            continue;
        }
        // A seek that finds nothing is either a new date or a read error, and lastError tells them
        // apart so an error is not stored as a date.
        if (cursor.lastError()) {
            error = cursor.lastError();
            return false;
        }
        cursor.addNew();
        if (!cursor.setValue(QStringLiteral("FeriadoFecha"), d.FeriadoFecha, &error)
            || !cursor.setValue(QStringLiteral("FeriadoDesc"), d.FeriadoDesc, &error)
            || !cursor.update(&error))
            return false;
        ++stored.added;
    }
    return true;
}

// For example, 3 added and 1 known give "Proceso Terminado: 3 días no laborables importados. 1 ya
// estaba en la tabla."; the second sentence is left out when nothing was known.
QString doneText(const Stored &s)
{
    QString text
        = QStringLiteral("Proceso Terminado: %1.")
              .arg(reference_import::counted(s.added, QStringLiteral("día no laborable importado"),
                  QStringLiteral("días no laborables importados")));
    if (s.known > 0)
        text += QStringLiteral(" %1 en la tabla.")
                    .arg(reference_import::counted(
                        s.known, QStringLiteral("ya estaba"), QStringLiteral("ya estaban")));
    return text;
}

} // namespace

void Execute()
{
    reference_import::chooseAndImport(
        QStringLiteral("ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES"), ImportFrom);
}

bool ImportFrom(const QString &fileName)
{
    std::vector<NonWorkingDay> days;
    // Reads a date in day/month/year order with "/" and then the description; a line that fails to
    // read is answered Unreadable and not kept.
    const auto read = [&] {
        NonWorkingDay d;
        qvdfapi_mod::DfReadDate(d.FeriadoFecha, QStringLiteral("dmy"), QStringLiteral("/"));
        qvdfapi_mod::DfReadText(d.FeriadoDesc, 40);
        if (!qvdfapi_mod::RecordReadOk())
            return qvdfapi_mod::RecordResult::Unreadable;
        days.push_back(d);
        return qvdfapi_mod::RecordResult::Stored;
    };
    const auto storeDays = [&]() -> std::optional<QString> {
        Stored stored;
        if (!reference_import::storeAll([&](db::Database &dbase, db::DbError &error) {
                return store(days, dbase, error, stored);
            }))
            return std::nullopt;
        return doneText(stored);
    };
    // The last argument is the message for a file that yields no dates.
    const auto outcome = qvdfapi_mod::ImportFile(fileName, 50, QStringLiteral(";"), read, storeDays,
        QStringLiteral("El archivo no tiene días no laborables. La tabla no cambió."));
    return outcome.errorFlag == 0;
}

} // namespace PIMPORTAFERIADOS_MOD
