/*
 * Deletes one line of a deed by its number, found on IPERDETA, whose values are PDetNro followed
 * by the deed key. annulsInstead decides first whether deleting the line would leave a
 * certificated deed without lines; in that case the whole deed is annulled instead. Otherwise the
 * line is removed, deed_parcels::lineDeleted is told about it, and the header totals are
 * recounted.
 */
#include "deeds/peliminadetalle_mod.h"

#include "deeds/deed_store.h"
#include "operations/deed_parcels.h"
#include "runtime/data/record_access.h"

namespace PELIMINADETALLE_MOD {

namespace {

// The line's row, found on its full key; false with the error when the read failed.
bool findLine(db::TableCursor &lines, const deed_store::DeedKey &key, qint32 PDetNro, bool *found,
    db::DbError *error)
{
    *found = record_access::find(
        lines, QList<Variant> { Variant::longValue(PDetNro) } + key.indexValues());
    // Not finding the line counts as success unless the cursor reported an error.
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
    // With another line left, the answer is no annulment. For example, with a count of 1 (the line
    // itself), hasCertificate decides and sets *annuls.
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
        // annulsInstead returned true for these numbers without checking anything, so they end
        // here with no change.
        if (PDetNro <= 0)
            return true;
        db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"));
        bool found = false;
        if (!lines.open(error) || !findLine(lines, key, PDetNro, &found, error))
            return false;
        if (!found)
            return true;
        // Read before the row is removed, because lineDeleted needs the operation number, the
        // parcel mark and the valuation.
        const qint16 operaNro = qint16(lines.number(QStringLiteral("PDetOperaNro")));
        const bool marked = lines.number(QStringLiteral("PDetPartidas")) == 1;
        const Currency valuation = lines.currency(QStringLiteral("PDetValFis"));
        if (!lines.remove(error)
            || !deed_parcels::lineDeleted(database, key, operaNro, marked, valuation, error))
            return false;
        return deed_store::refreshHeaderTotals(database, key, error);
    });
    // True only when the transaction committed and annulment replaced the deletion.
    if (annulled)
        *annulled = done && annuls;
    return done;
}

} // namespace PELIMINADETALLE_MOD
