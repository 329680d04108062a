/*
 * Saves a deed's header from the caller's values and from totals recounted from the lines. When
 * the deed has no lines, it can instead delete the header, or annul the deed if it has a
 * certificate. Execute runs update in its own write transaction and passes the perceived total
 * back to the caller only after a commit.
 */
#include "deeds/pactualcabecera_mod.h"

#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qvdtfun_mod.h"

namespace PACTUALCABECERA_MOD {

bool update(db::Database &database, const deed_store::DeedKey &key, const HeaderValues &values,
    qint16 deleteIfEmpty, deed_store::LineTotals *totals, db::DbError *error)
{
    // The totals are filled before the header is looked up, so a deed with no header still reports
    // its count and total.
    if (!deed_store::lineTotals(database, key, totals, error))
        return false;
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    if (!header.open(error))
        return false;
    if (!record_access::find(header, key.indexValues()))
        return deed_store::readOk(header, error);
    if (totals->count == 0) {
        // With no lines and deleteIfEmpty other than 1, the header is left as it is.
        if (deleteIfEmpty != 1)
            return true;
        // A deed with a certificate keeps its number, without effect.
        bool certified = false;
        if (!deed_store::hasCertificate(database, key, &certified, error))
            return false;
        // An annulled certificated deed keeps its header, which setAnnulled marks "S".
        return certified ? deed_store::setAnnulled(database, key, true, error)
                         : header.remove(error);
    }
    const Date date = values.PCabFecha;
    // Year and month are derived from the date being saved. For example, a date in March of year
    // 24 writes PCabAno 24 and PCabMes 3.
    return header.edit(error)
        && header.setValue(QStringLiteral("PCabAno"), Variant::integer(qint16(date.year())), error)
        && header.setValue(
            QStringLiteral("PCabCantOper"), Variant::integer(qint16(totals->count)), error)
        && header.setValue(QStringLiteral("PCabFecGraba"), Date::today(), error)
        && header.setValue(QStringLiteral("PCabFecha"), date, error)
        && header.setValue(
            QStringLiteral("PCabMes"), Variant::integer(qint16(qvdtfun_mod::MonthOf(date))), error)
        && header.setValue(QStringLiteral("PCabPadCuit"), values.PCabPadCuit, error)
        && header.setValue(QStringLiteral("PCabPadNom"), values.PCabPadNom, error)
        && header.setValue(QStringLiteral("PCabPadNro"), Variant::integer(values.PCabPadNro), error)
        && header.setValue(QStringLiteral("PCabTotalSel"), totals->perceived, error)
        && header.update(error);
}

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date PCabFecha, Currency PCabPadCuit,
    const QString &PCabPadNom, qint16 PCabPadNro, Currency &PCabTotalSel, qint16 deleteIfEmpty)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    const HeaderValues values { PCabFecha, PCabPadCuit, PCabPadNom, PCabPadNro };
    deed_store::LineTotals totals;
    if (!deed_store::runWrite([&](db::Database &database, db::DbError *error) {
            return update(database, key, values, deleteIfEmpty, &totals, error);
        }))
        return false;
    // Set only after a commit, so a failed save leaves the caller's value as it was.
    PCabTotalSel = totals.perceived;
    // Shown also when the header was missing or kept, because only the count is tested.
    if (totals.count == 0)
        messages::info(NoLinesMessage);
    return true;
}

} // namespace PACTUALCABECERA_MOD
