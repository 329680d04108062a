/*
 * Stores a new deed's header inside one write transaction, after checking the date outside it. The
 * lambda given to deed_store::runWrite reports why it stopped through the captured exists and
 * refusal, and these two pick the Result once the transaction has ended.
 */
#include "deeds/pgrabacabecera_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

#include <QDate>

namespace PGRABACABECERA_MOD {

Result Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date PCabFecha, qint16 DecAno, qint16 DecMes,
    qint16 DecSec)
{
    const QDate date = PCabFecha.toQDate();
    // The year must lie in 100..9999, so an invalid date or one read as year 99 is refused like an
    // empty one, before the database is touched.
    if (PCabFecha.isEmpty() || !date.isValid() || date.year() < 100 || date.year() > 9999) {
        messages::info(DateRequiredMessage);
        return Result::Failed;
    }
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    bool exists = false;
    QString refusal;
    const bool inserted = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
        if (!header.open(error))
            return false;
        // The write lock is held from here to the commit: nobody can store the key meanwhile.
        if (record_access::find(header, key.indexValues())) {
            // Returning false without setting an error ends the transaction without writing;
            // exists lets the caller tell a duplicate from a failure.
            exists = true;
            return false;
        }
        if (!deed_store::numberFree(database, key, DecAno, DecMes, &refusal, error))
            return false;
        const auto status = record_access::insertRow(header, [&](db::TableCursor &row) {
            return key.assignTo(row)
                && row.setValue(QStringLiteral("DecAno"), Variant::integer(DecAno))
                && row.setValue(QStringLiteral("DecMes"), Variant::integer(DecMes))
                && row.setValue(QStringLiteral("DecSec"), Variant::integer(DecSec));
        });
        *error = status.error;
        return status.ok();
    });
    if (inserted)
        return Result::Inserted;
    // Only numberFree fills refusal, so the duplicate and database-error paths show nothing here.
    if (!refusal.isEmpty())
        messages::info(refusal);
    return exists ? Result::Exists : Result::Failed;
}

} // namespace PGRABACABECERA_MOD
