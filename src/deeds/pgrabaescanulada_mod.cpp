/*
 * Records a deed as annulled inside one write transaction. It counts the deed's lines first, then
 * either edits the stored header or inserts a new one. Both paths write the same annulment fields
 * through assignAnnulled. A numberFree refusal is caught in refusal and shown after runWrite
 * returns.
 */
#include "deeds/pgrabaescanulada_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qvdtfun_mod.h"

namespace PGRABAESCANULADA_MOD {

namespace {

// Writes the fields that both paths share, with PCabAno and PCabMes taken from the year and month
// of PCabFecha; the && chain stops at the first field that fails.
bool assignAnnulled(db::TableCursor &row, Date PCabFecha, int count, db::DbError *error)
{
    return row.setValue(
               QStringLiteral("PCabAno"), Variant::integer(qint16(PCabFecha.year())), error)
        && row.setValue(QStringLiteral("PCabCantOper"), Variant::integer(qint16(count)), error)
        && row.setValue(QStringLiteral("PCabFecGraba"), Date::today(), error)
        && row.setValue(QStringLiteral("PCabFecha"), PCabFecha, error)
        && row.setValue(QStringLiteral("PCabMes"),
            Variant::integer(qint16(qvdtfun_mod::MonthOf(PCabFecha))), error)
        && row.setValue(QStringLiteral("PCabAnula"), QStringLiteral("S"), error);
}

} // namespace

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date PCabFecha, qint16 DecAno, qint16 DecMes,
    qint16 DecSec)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    QString refusal;
    const bool recorded = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        // Counted before the header is opened, so both the edit and the insert store the same
        // count in PCabCantOper.
        deed_store::LineTotals totals;
        if (!deed_store::lineTotals(database, key, &totals, error))
            return false;
        db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
        if (!header.open(error))
            return false;
        if (record_access::find(header, key.indexValues())) {
            // Existing header: the annulment fields are rewritten, the taxpayer (PCabPadCuit,
            // PCabPadNom, PCabPadNro) and PCabTotalSel are reset to empty or zero, and update
            // writes the row; other fields are not assigned.
            return header.edit(error) && assignAnnulled(header, PCabFecha, totals.count, error)
                && header.setValue(QStringLiteral("PCabPadCuit"), Currency(), error)
                && header.setValue(QStringLiteral("PCabPadNom"), QStringLiteral(""), error)
                && header.setValue(QStringLiteral("PCabPadNro"), Variant::integer(0), error)
                && header.setValue(QStringLiteral("PCabTotalSel"), Currency(), error)
                && header.update(error);
        }
        // Here find saw no row; readOk separates a real miss from a failed read, and only a real
        // miss goes on to the number check and the insert.
        if (!deed_store::readOk(header, error)
            || !deed_store::numberFree(database, key, DecAno, DecMes, &refusal, error))
            return false;
        // assignAnnulled gets nullptr as its error sink here because the insert reports through
        // status, which is copied to *error.
        const auto status = record_access::insertRow(header, [&](db::TableCursor &row) {
            return key.assignTo(row)
                && row.setValue(QStringLiteral("DecAno"), Variant::integer(DecAno))
                && row.setValue(QStringLiteral("DecMes"), Variant::integer(DecMes))
                && row.setValue(QStringLiteral("DecSec"), Variant::integer(DecSec))
                && assignAnnulled(row, PCabFecha, totals.count, nullptr);
        });
        *error = status.error;
        return status.ok();
    });
    // The refusal is shown only after runWrite has returned.
    if (!refusal.isEmpty())
        messages::info(refusal);
    return recorded;
}

} // namespace PGRABAESCANULADA_MOD
