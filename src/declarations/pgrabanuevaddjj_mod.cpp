/*
 * Inserts a DECLARA row for the key only when none is stored, inside one `deed_store::runWrite`
 * call, and reports which of three outcomes happened. The lambda returns false both when the key
 * is found and when something failed. The captured `exists` flag is what tells those two apart
 * after the run.
 */
#include "declarations/pgrabanuevaddjj_mod.h"

#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"
#include "runtime/data/record_access.h"

namespace PGRABANUEVADDJJ_MOD {

Result Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, const Date &DecFecVenc)
{
    // A sequence that does not fit is refused before any write is opened.
    if (!declaration_store::sequenceFits(DecSec))
        return Result::Failed;
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    bool exists = false;
    const bool created = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
        if (!row.open(error))
            return false;
        // The write lock is held from here to the commit: nobody can store the key meanwhile.
        if (record_access::find(row, key.indexValues())) {
            // Returning false ends the run without an insert; `exists` keeps this case from being
            // reported as Failed.
            exists = true;
            return false;
        }
        // A miss counts as "not stored" only when the cursor shows no read error; otherwise it is
        // a failure.
        if (!deed_store::readOk(row, error))
            return false;
        const auto status = record_access::insertRow(row, [&](db::TableCursor &r) {
            return declaration_store::assignIdentity(r, key, DecFecVenc);
        });
        *error = status.error;
        return status.ok();
    });
    if (created)
        return Result::Created;
    // `exists` is only set inside the run, so any other false from `runWrite` maps to Failed.
    return exists ? Result::Exists : Result::Failed;
}

} // namespace PGRABANUEVADDJJ_MOD
