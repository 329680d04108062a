#include "pimportavenc_mod.h"

#include "platform/db/table_cursor.h"
#include "reference_import.h"
#include "runtime/qvdfapi_mod.h"

#include <vector>

namespace PIMPORTAVENC_MOD {

namespace {

struct DueDate
{
    qint16 VenAno = 0;
    qint16 VenMes = 0;
    qint16 VenDia = 0;
    Date VenFecha;
    QString VenDesc;
};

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
    if (r.VenDia != 8 && r.VenDia != 9 && r.VenDia != 10) {
        qvdfapi_mod::RecordFailed(
            QStringLiteral("El día de presentación %1 no es 8, 9 ni 10").arg(r.VenDia));
        return qvdfapi_mod::RecordResult::Unreadable;
    }
    rows.push_back(r);
    return qvdfapi_mod::RecordResult::Stored;
}

bool store(const std::vector<DueDate> &rows, db::Database &dbase, db::DbError &error)
{
    db::TableCursor cursor(dbase, QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"));
    if (!cursor.open(&error))
        return false;
    for (const DueDate &r : rows) {
        const QList<Variant> key { Variant::integer(r.VenAno), Variant::integer(r.VenMes),
            Variant::integer(r.VenDia) };
        if (cursor.seek(db::TableCursor::Seek::Equal, key)) {
            // A stored period takes the new date and keeps its description.
            if (!cursor.edit(&error)
                || !cursor.setValue(QStringLiteral("VenFecha"), r.VenFecha, &error)
                || !cursor.update(&error))
                return false;
            continue;
        }
        if (cursor.lastError()) {
            error = cursor.lastError();
            return false;
        }
        cursor.addNew();
        if (!cursor.setValue(QStringLiteral("VenAno"), key[0], &error)
            || !cursor.setValue(QStringLiteral("VenMes"), key[1], &error)
            || !cursor.setValue(QStringLiteral("VenDia"), key[2], &error)
            || !cursor.setValue(QStringLiteral("VenFecha"), r.VenFecha, &error)
            || !cursor.setValue(QStringLiteral("VenDesc"), r.VenDesc, &error)
            || !cursor.update(&error))
            return false;
    }
    return true;
}

} // namespace

bool Execute()
{
    QString fileName;
    return reference_import::chooseFile(
               QStringLiteral("ACTUALIZACION DE TABLAS DE VENCIMIENTOS"), fileName)
        && ImportFrom(fileName);
}

bool ImportFrom(const QString &fileName)
{
    std::vector<DueDate> rows;
    const auto outcome = qvdfapi_mod::ImportFile(
        fileName, 37, QStringLiteral(";"), [&] { return readRecord(rows); },
        [&] {
            return reference_import::storeAll(
                [&](db::Database &dbase, db::DbError &error) { return store(rows, dbase, error); });
        });
    return outcome.errorFlag == 0;
}

} // namespace PIMPORTAVENC_MOD
