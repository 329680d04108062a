#include "pimportaferiados_mod.h"

#include "platform/db/table_cursor.h"
#include "reference_import.h"
#include "runtime/qvdfapi_mod.h"

#include <vector>

namespace PIMPORTAFERIADOS_MOD {

namespace {

struct NonWorkingDay
{
    Date FeriadoFecha;
    QString FeriadoDesc;
};

bool store(const std::vector<NonWorkingDay> &days, db::Database &dbase, db::DbError &error)
{
    db::TableCursor cursor(dbase, QStringLiteral("FERIADO"), QStringLiteral("IFERIADO"));
    if (!cursor.open(&error))
        return false;
    for (const NonWorkingDay &d : days) {
        const QList<Variant> key { Variant(d.FeriadoFecha) };
        // A date already stored (or met before in the file) keeps its description.
        if (cursor.seek(db::TableCursor::Seek::Equal, key))
            continue;
        if (cursor.lastError()) {
            error = cursor.lastError();
            return false;
        }
        cursor.addNew();
        if (!cursor.setValue(QStringLiteral("FeriadoFecha"), d.FeriadoFecha, &error)
            || !cursor.setValue(QStringLiteral("FeriadoDesc"), d.FeriadoDesc, &error)
            || !cursor.update(&error))
            return false;
    }
    return true;
}

} // namespace

void Execute()
{
    QString fileName;
    if (reference_import::chooseFile(
            QStringLiteral("ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES"), fileName))
        ImportFrom(fileName);
}

bool ImportFrom(const QString &fileName)
{
    std::vector<NonWorkingDay> days;
    const auto read = [&] {
        NonWorkingDay d;
        qvdfapi_mod::DfReadDate(d.FeriadoFecha, QStringLiteral("dmy"), QStringLiteral("/"));
        qvdfapi_mod::DfReadText(d.FeriadoDesc, 40);
        if (!qvdfapi_mod::RecordReadOk())
            return qvdfapi_mod::RecordResult::Unreadable;
        days.push_back(d);
        return qvdfapi_mod::RecordResult::Stored;
    };
    const auto outcome = qvdfapi_mod::ImportFile(fileName, 50, QStringLiteral(";"), read, [&] {
        return reference_import::storeAll(
            [&](db::Database &dbase, db::DbError &error) { return store(days, dbase, error); });
    });
    return outcome.errorFlag == 0;
}

} // namespace PIMPORTAFERIADOS_MOD
