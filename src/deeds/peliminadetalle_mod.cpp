#include "deeds/peliminadetalle_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/record_access.h"

namespace PELIMINADETALLE_MOD {

namespace {

// Whether a line of the deed still has the operation code.
bool codeStillUsed(db::Database &database, const deed_store::DeedKey &key, qint64 operaNro,
    bool *used, db::DbError *error)
{
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
    if (!lines.open(error))
        return false;
    *used = false;
    record_access::forEachMatching(lines, key.indexValues(), [&](db::TableCursor &line) {
        *used = line.number(QStringLiteral("PDetNro")) > 0
            && line.number(QStringLiteral("PDetOperaNro")) == operaNro;
        return !*used;
    });
    return deed_store::readOk(lines, error);
}

// The code of another line of the deed that carries parcels (OPERA's OperaInmue), 0 when none:
// such a line may stand on the parcels the deleted line recorded.
bool parcelLineLeft(
    db::Database &database, const deed_store::DeedKey &key, qint16 *code, db::DbError *error)
{
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
    db::TableCursor opera(database, QStringLiteral("OPERA"), QStringLiteral("IOPERA"), true);
    if (!lines.open(error) || !opera.open(error))
        return false;
    *code = 0;
    record_access::forEachMatching(lines, key.indexValues(), [&](db::TableCursor &line) {
        const qint64 operaNro = line.number(QStringLiteral("PDetOperaNro"));
        if (line.number(QStringLiteral("PDetNro")) > 0
            && record_access::find(opera, { Variant::integer(qint16(operaNro)) })
            && opera.number(QStringLiteral("OperaInmue")) > 0)
            *code = qint16(operaNro);
        return *code == 0;
    });
    return deed_store::readOk(lines, error) && deed_store::readOk(opera, error);
}

// The line's row, found on its full key; false with the error when the read failed.
bool findLine(db::TableCursor &lines, const deed_store::DeedKey &key, qint32 PDetNro, bool *found,
    db::DbError *error)
{
    *found = record_access::find(
        lines, QList<Variant> { Variant::longValue(PDetNro) } + key.indexValues());
    return *found || deed_store::readOk(lines, error);
}

} // namespace

bool annulsInstead(db::Database &database, const deed_store::DeedKey &key, qint32 PDetNro,
    bool *annuls, db::DbError *error)
{
    *annuls = false;
    // Lines are numbered from 1: an empty grid's line 0 deletes nothing.
    if (PDetNro <= 0)
        return true;
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"), true);
    bool found = false;
    deed_store::LineTotals totals;
    if (!lines.open(error) || !findLine(lines, key, PDetNro, &found, error))
        return false;
    if (!found)
        return true;
    if (!deed_store::lineTotals(database, key, &totals, error))
        return false;
    return totals.count > 1 || deed_store::hasCertificate(database, key, annuls, error);
}

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, qint32 PDetNro, bool *annulled)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    bool annuls = false;
    const bool done = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        if (!annulsInstead(database, key, PDetNro, &annuls, error))
            return false;
        if (annuls)
            return deed_store::setAnnulled(database, key, true, error);
        if (PDetNro <= 0)
            return true;
        db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"));
        bool found = false;
        if (!lines.open(error) || !findLine(lines, key, PDetNro, &found, error))
            return false;
        if (!found)
            return true;
        const qint64 operaNro = lines.number(QStringLiteral("PDetOperaNro"));
        if (!lines.remove(error))
            return false;
        bool used = false;
        if (!codeStillUsed(database, key, operaNro, &used, error))
            return false;
        if (!used) {
            // The parcels are the deed's: another real-estate line keeps them, now under its code.
            qint16 keeper = 0;
            if (!parcelLineLeft(database, key, &keeper, error))
                return false;
            if (keeper > 0) {
                if (!deed_store::moveParcels(database, key, qint16(operaNro), keeper, error))
                    return false;
            } else if (!deed_store::deleteParcels(database, key, qint16(operaNro), error)) {
                return false;
            }
        }
        return deed_store::refreshHeaderTotals(database, key, error);
    });
    if (annulled)
        *annulled = done && annuls;
    return done;
}

} // namespace PELIMINADETALLE_MOD
