/*
 * Looks up one DECLARA row by its full key through a read-only cursor inside
 * `declaration_store::runRead`, and turns the result into a 0/1 flag.
 */
#include "declarations/pvalidaperiodo_mod.h"

#include "declarations/declaration_store.h"
#include "runtime/data/record_access.h"

namespace PVALIDAPERIODO_MOD {

bool Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, qint16 &exists)
{
    // Cleared up front, so every false return leaves it 0.
    exists = 0;
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    bool found = false;
    const bool ok = declaration_store::runRead([&](db::Database &database, db::DbError *error) {
        db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
        if (!row.open(error))
            return false;
        found = record_access::find(row, key.indexValues());
        // The run's result is the read check alone, so a clean miss still returns true with
        // `found` false.
        return deed_store::readOk(row, error);
    });
    if (ok && found)
        exists = 1;
    return ok;
}

} // namespace PVALIDAPERIODO_MOD
