/*
 * Flips DecPresentada on the DECLARA row with the given key inside one write run. Only a stored 1
 * becomes 0; any other value, for example 0 or 2, becomes 1.
 */
#include "declarations/pmarcapresen_mod.h"

#include "declarations/declaration_store.h"
#include "runtime/data/record_access.h"

namespace PMARCAPRESEN_MOD {

Result Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    bool notFound = false;
    const bool committed = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
        if (!row.open(error))
            return false;
        if (!record_access::find(row, key.indexValues())) {
            // `notFound` becomes true only when the miss was a clean read. A read error leaves it
            // false, so the outcome is Failed.
            notFound = deed_store::readOk(row, error);
            return false;
        }
        // The new value is chosen from the current one before editing, so each call toggles once.
        const qint16 presented = row.number(QStringLiteral("DecPresentada")) == 1 ? 0 : 1;
        return row.edit(error)
            && row.setValue(QStringLiteral("DecPresentada"), Variant::integer(presented), error)
            && row.update(error);
    });
    if (committed)
        return Result::Toggled;
    return notFound ? Result::NotFound : Result::Failed;
}

} // namespace PMARCAPRESEN_MOD
