/*
 * Deletes a DECLARA row inside one write transaction, after checking through PERCABE's IPERCABE1
 * index that no deed header carries the declaration's key. The work records in result why it
 * declined, since runWrite only reports whether it committed.
 */
#include "declarations/peliminaddjj_mod.h"

#include "declarations/declaration_store.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

namespace PELIMINADDJJ_MOD {

Result Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    Result result = Result::Failed;
    const bool committed = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        // IPERCABE1 leads with the declaration a deed belongs to.
        db::TableCursor deeds(
            database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE1"), true);
        db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
        if (!deeds.open(error) || !row.open(error))
            return false;
        // Finding the four key values on IPERCABE1 matches any header of this declaration,
        // annulled deeds included, so one is enough to refuse.
        if (record_access::find(deeds, key.indexValues())) {
            result = Result::HasDeeds;
            return false;
        }
        // A miss caused by a read error is a failure, not a declaration without deeds.
        if (!deed_store::readOk(deeds, error))
            return false;
        if (!record_access::find(row, key.indexValues())) {
            // NotFound only on a clean miss; a read error leaves result at Failed.
            if (deed_store::readOk(row, error))
                result = Result::NotFound;
            return false;
        }
        return row.remove(error);
    });
    if (committed) {
        messages::info(DeletedMessage);
        return Result::Deleted;
    }
    // Only HasDeeds is told from here; NotFound and Failed show nothing from this function.
    if (result == Result::HasDeeds)
        messages::info(HasDeedsMessage);
    return result;
}

} // namespace PELIMINADDJJ_MOD
