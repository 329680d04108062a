/*
 * Adds one operation line to a deed in PERDETA inside its own transaction on the application
 * database. Execute prepares the line and calls insertLine. insertLine checks the parcels when the
 * line takes their total, numbers the line after the deed's highest, inserts it, refreshes the
 * header's count and total, settles the parcels' owner, and then commits. Execute finally shows
 * any error, frees the locks, and hands back the stored number or 0 together with the status.
 */
#include "operations/pgrabadetalle_mod.h"

#include "operations/deed_parcels.h"
#include "operations/deed_totals.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include <algorithm>

namespace PGRABADETALLE_MOD {

namespace {

const QString Table = QStringLiteral("PERDETA");

qint32 highestLine(db::Database &dbase, const operations::DeedKey &deed, db::DbError *error)
{
    // The scan reads through IPERDETA1 with the deed's index values, while the insert writes
    // through IPERDETA.
    db::TableCursor scan(dbase, Table, QStringLiteral("IPERDETA1"), true);
    // -1 marks a failure, which keeps 0 free for a deed with no lines, whose first line then gets
    // number 1.
    if (!scan.open(error))
        return -1;
    qint64 highest = 0;
    record_access::forEachMatching(scan, deed.indexValues(), [&](db::TableCursor &c) {
        highest = std::max(highest, c.number("PDetNro"));
        return true;
    });
    if (scan.lastError()) {
        *error = scan.lastError();
        return -1;
    }
    return qint32(highest);
}

bool assign(db::TableCursor &c, qint32 number, const Line &l)
{
    // The perceive answer is mapped first, so the number and year go to the plan fields for reason
    // 2 and to the settlement fields otherwise, with the unused pair written as 0.
    const perceive_answer::StoredAnswer a = perceive_answer::stored(
        l.PDetPercibe, l.PDetNoPerc, l.PDetLiqNro, l.PDetLiqAno, l.PDetImpDeu);
    // The chain stops at the first setValue that fails and returns false.
    return c.setValue("PDetNro", Variant::longValue(number)) && l.deed.assignTo(c)
        && c.setValue("PDetOperaNro", Variant::integer(l.OperaNro))
        && c.setValue("PDetOperaDesc", l.OperaDescrip)
        && c.setValue("PDetTipo", Variant::integer(l.OperaTipo))
        && c.setValue("PDetAlic", l.PDetAlic)
        && c.setValue("PDetSujeto", Variant::integer(l.PDetSujeto))
        && c.setValue("PDetProvin", l.PDetProvin) && c.setValue("PDetFecInst", l.PDetFecInst)
        && c.setValue("PDetFecVen", l.PDetFecVen) && c.setValue("PDetValFis", l.PDetValFis)
        && c.setValue("PDetCantAno", Variant::integer(l.PDetCantAno))
        && c.setValue("PDetMasDe", Variant::integer(l.PDetMasDe))
        && c.setValue("PDetBImp", l.PDetBImp) && c.setValue("PDetImpCalc", l.PDetImpCalc)
        && c.setValue("PDetTipExe", Variant::integer(l.PDetTipExe))
        && c.setValue("PDetResNro", Variant::longValue(l.PDetResNro))
        && c.setValue("PDetResAno", Variant::integer(l.PDetResAno))
        && c.setValue("PDetPorExe", l.PDetPorExe)
        && c.setValue("PDetLiqNro", Variant::longValue(a.PDetLiqNro))
        && c.setValue("PDetLiqAno", Variant::integer(a.PDetLiqAno))
        && c.setValue("PDetPlanNro", Variant::longValue(a.PDetPlanNro))
        && c.setValue("PDetPlanAno", Variant::integer(a.PDetPlanAno))
        && c.setValue("PDetImpDeu", l.PDetImpDeu) && c.setValue("PDetImpSel", l.PDetImpSel)
        && c.setValue("PDetPercibe", l.PDetPercibe)
        && c.setValue("PDetNoPerc", Variant::integer(l.PDetNoPerc))
        && c.setValue("PDetOperaCalc", l.OperaCalculo)
        && c.setValue("PDetOtorga", Variant::integer(l.PDetOtorga))
        && c.setValue("PDetPartidas", Variant::integer(l.PDetPartidas));
}

record_access::WriteStatus insertLine(
    db::Database &dbase, const Line &line, qint32 *stored, bool *changedMeanwhile)
{
    record_access::WriteStatus st;
    // The write lock is taken before the highest number is read.
    db::Transaction t(dbase);
    if (!t.begin(&st.error))
        return st;
    // A line on the parcels stands on what is stored now, never on a total read before a
    // correction elsewhere.
    if (line.PDetPartidas == 1
        && !deed_parcels::takenBy(dbase, line.deed, line.parcels, line.PDetValFis, line.OperaNro,
            changedMeanwhile, &st.error)) {
        // cancelled follows changedMeanwhile. A failed check caused by a read error stays an
        // error, while a change made elsewhere becomes a cancellation that Execute reports with
        // its own message.
        st.cancelled = *changedMeanwhile;
        return st;
    }
    const qint32 highest = highestLine(dbase, line.deed, &st.error);
    if (highest < 0)
        return st;
    // If the deed's highest line is 7, the new line is 8.
    const qint32 number = highest + 1;
    db::TableCursor cursor(dbase, Table, QStringLiteral("IPERDETA"));
    if (!cursor.open(&st.error))
        return st;
    st = record_access::insertRow(
        cursor, [&](db::TableCursor &c) { return assign(c, number, line); });
    // The cursor is closed before the header's totals are refreshed in the same transaction.
    cursor.close();
    // The header's count and total follow its lines in the same transaction.
    if (st.ok() && !deed_totals::refreshHeaderTotals(dbase, line.deed, &st.error))
        return st;
    // settleOwner runs only after the insert and the totals succeeded, and only for lines on the
    // parcels.
    if (st.ok() && line.PDetPartidas == 1
        && !deed_parcels::settleOwner(dbase, line.deed, &st.error))
        return st;
    // The number is handed back only once the commit succeeds, and a failed commit leaves stored
    // at 0.
    if (st.ok() && t.commit(&st.error))
        *stored = number;
    return st;
}

} // namespace

bool Execute(Line &line, qint32 *PDetNro, record_access::WriteStatus *status)
{
    // Every operation except 9999 stores a single space as its calculation.
    if (line.OperaNro != 9999)
        line.OperaCalculo = QStringLiteral(" ");
    record_access::WriteStatus st;
    qint32 stored = 0;
    bool changedMeanwhile = false;
    db::Database *dbase = AppDb();
    if (!dbase)
        st.error = db::closedError();
    else
        st = insertLine(*dbase, line, &stored, &changedMeanwhile);
    // A change made meanwhile shows its own message instead of a store error. A failure with no
    // error is given a general one, so it is always shown.
    if (changedMeanwhile)
        messages::info(deed_parcels::ChangedMeanwhile);
    else if (!st.ok() && !st.error)
        st.error = { db::ErrGeneral, QStringLiteral("La línea de la operación no se grabó.") };
    operations::showStoreError(st.error);
    // Locks are freed on every path that reached the database.
    if (dbase)
        dbase->freeLocks();
    // PDetNro gets 0 on any failure.
    if (PDetNro)
        *PDetNro = st.ok() ? stored : 0;
    if (status)
        *status = st;
    // Success needs both a good status and a stored number above 0.
    return st.ok() && stored > 0;
}

} // namespace PGRABADETALLE_MOD
