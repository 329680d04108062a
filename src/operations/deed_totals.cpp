/*
 * Counts a deed's operation lines and sums what was perceived on them, then writes both onto the
 * deed's stored header row. The engine does the work: refreshHeaderTotals calls lineTotals inside
 * the caller's transaction, so the header matches the lines as they are at that moment. An
 * overflowing total stops the update before anything is written.
 */
#include "operations/deed_totals.h"

#include "platform/db/dynaset.h"
#include "runtime/data/record_access.h"

namespace deed_totals {

bool lineTotals(
    db::Database &database, const operations::DeedKey &key, LineTotals *totals, db::DbError *error)
{
    // The engine sums the amounts; the key texts compare without trailing blanks by the
    // columns' collation.
    db::Dynaset sums(database,
        QStringLiteral("SELECT COUNT(*) AS n, "
                       "SUM(CASE WHEN PDetPercibe = ? THEN PDetImpSel END) AS total "
                       "FROM PERDETA WHERE MaeAgente = ? AND PCabEsPro = ? "
                       "AND PCabEsNro = ? AND PCabEsAno = ? AND PCabEsBis = ? "
                       "AND PCabEsSec = ? AND PDetNro > 0"),
        QList<Variant> { QStringLiteral("S") } + key.indexValues());
    // The placeholders bind by position: "S" fills the CASE placeholder, then the key values fill
    // the WHERE placeholders. indexValues must therefore list agent, PCabEsPro, number, year, bis
    // and sec in that order.
    if (!sums.open(error))
        return false;
    totals->count = int(sums.value(0).toInt64());
    // The sum comes back as a raw Currency value, so it keeps the stored scale with no conversion.
    totals->perceived = Currency::fromRaw(sums.value(1).toInt64());
    // A total beyond the range is refused, never written or shown.
    if (totals->perceived.isOverflow()) {
        *error = db::overflowError();
        return false;
    }
    return true;
}

bool refreshHeaderTotals(db::Database &database, const operations::DeedKey &key, db::DbError *error)
{
    LineTotals totals;
    if (!lineTotals(database, key, &totals, error))
        return false;
    // The header is looked up through the IPERCABE index, using the same key values as the line
    // query.
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    if (!header.open(error))
        return false;
    // A find that fails with no cursor error means the deed has no header, which is not an error,
    // and nothing is written. A find that fails with a cursor error passes that error on.
    if (!record_access::find(header, key.indexValues())) {
        if (!header.lastError())
            return true;
        *error = header.lastError();
        return false;
    }
    // The chain short-circuits, so the first failing step (edit, either setValue, or update)
    // leaves *error set and skips the rest.
    return header.edit(error)
        && header.setValue(
            QStringLiteral("PCabCantOper"), Variant::integer(qint16(totals.count)), error)
        && header.setValue(QStringLiteral("PCabTotalSel"), totals.perceived, error)
        && header.update(error);
}

} // namespace deed_totals
