/*
 * Reads one PERDETA line through the IPERDETA index by its number and deed key, and copies the
 * fields the operation view needs into a StoredLine. The result is built in a local and assigned
 * only after a successful read, so the caller's line is untouched on any failure.
 */
#include "operations/ptraepercedeta_mod.h"

#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PTRAEPERCEDETA_MOD {

bool Execute(const operations::DeedKey &deed, qint32 PDetNro, StoredLine &line)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::TableCursor c(*dbase, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"), true);
    db::DbError error;
    if (!c.open(&error)) {
        operations::showStoreError(error);
        return false;
    }
    // The key is the line number followed by the deed's own index values, matching the field order
    // of IPERDETA.
    const QList<Variant> key = QList<Variant> { Variant::longValue(PDetNro) } + deed.indexValues();
    // A line counts as found only when the seek succeeds and the current key equals the one asked
    // for.
    const bool found = c.seek(db::TableCursor::Seek::Equal, key) && c.currentKeyEquals(key);
    if (!found) {
        record_access::reportReadError(c.readError());
        operations::showStoreError(c.lastError());
        dbase->freeLocks();
        return false;
    }
    StoredLine l;
    l.PDetOperaNro = qint16(c.number("PDetOperaNro"));
    l.PDetAlic = c.currency("PDetAlic");
    l.PDetBImp = c.currency("PDetBImp");
    l.PDetCantAno = qint16(c.number("PDetCantAno"));
    l.PDetFecInst = c.date("PDetFecInst");
    l.PDetImpCalc = c.currency("PDetImpCalc");
    l.PDetImpSel = c.currency("PDetImpSel");
    l.PDetMasDe = qint16(c.number("PDetMasDe"));
    l.PDetPorExe = c.currency("PDetPorExe");
    l.PDetResAno = qint16(c.number("PDetResAno"));
    l.PDetResNro = qint32(c.number("PDetResNro"));
    l.PDetSujeto = qint16(c.number("PDetSujeto"));
    l.PDetTipExe = qint16(c.number("PDetTipExe"));
    l.PDetValFis = c.currency("PDetValFis");
    l.PDetProvin = c.text("PDetProvin");
    l.PDetOperaDesc = c.text("PDetOperaDesc");
    l.PDetOperaCalc = c.text("PDetOperaCalc");
    l.PDetOtorga = qint16(c.number("PDetOtorga"));
    // Locks are freed on both the miss and the success path before returning.
    dbase->freeLocks();
    line = l;
    return true;
}

} // namespace PTRAEPERCEDETA_MOD
