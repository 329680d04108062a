/*
 * Answers two questions about a deed number with plain reads, no write transaction: whether an
 * exact key is stored, and whether another declaration month uses the number. Both free the locks
 * and show any read error.
 */
#include "deeds/pchequeanroescritura_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PCHEQUEANROESCRITURA_MOD {

bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint16 PCabEsAno, qint32 PCabEsNro,
    qint16 PCabEsBis, qint16 PCabEsSec, qint16 &found)
{
    found = 0;
    db::DbError error = noAppDbError();
    if (db::Database *database = AppDb()) {
        error.clear();
        db::TableCursor deeds(
            *database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
        if (deeds.open(&error)) {
            const auto key = deed_store::deedKey(
                MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
            // A miss leaves found at 0; the error becomes the cursor's own, which is empty when
            // the key simply is not stored.
            if (record_access::find(deeds, key.indexValues()))
                found = 1;
            else
                error = deeds.lastError();
        }
        database->freeLocks();
    }
    if (!error)
        return true;
    deed_store::showError(error);
    return false;
}

bool usedElsewhere(const QString &MaeAgente, const QString &PCabEsPro, qint16 PCabEsAno,
    qint32 PCabEsNro, qint16 PCabEsBis, qint16 DecAno, qint16 DecMes, QString &refusal)
{
    refusal.clear();
    db::DbError error = noAppDbError();
    if (db::Database *database = AppDb()) {
        error.clear();
        // The sequence is 0 because numberFree matches only the first five index values.
        const auto key
            = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, 0);
        // The result is not checked: a refusal appears in refusal with no error, so true is
        // returned and the caller reads the text.
        deed_store::numberFree(*database, key, DecAno, DecMes, &refusal, &error);
        database->freeLocks();
    }
    if (!error)
        return true;
    deed_store::showError(error);
    return false;
}

} // namespace PCHEQUEANROESCRITURA_MOD
