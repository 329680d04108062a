/*
 * Counts the DECLARA rows of an agent's month and takes their highest sequence in one read through
 * runRead, from which the next rectification's sequence follows.
 */
#include "declarations/pbuscaperiodo_mod.h"

#include "declarations/declaration_store.h"

namespace PBUSCAPERIODO_MOD {

bool Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 &nextSequence, qint16 &found)
{
    found = 0;
    const auto period = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, 0);
    qint64 count = 0;
    qint64 highest = 0;
    const bool ok = declaration_store::runRead([&](db::Database &database, db::DbError *error) {
        // mid(0, 3) keeps agent, year and month from the key, matching the three placeholders in
        // order.
        db::Dynaset rows(database,
            QStringLiteral("SELECT COUNT(*), MAX(DecSec) FROM DECLARA "
                           "WHERE MaeAgente = ? AND DecAno = ? AND DecMes = ?"),
            period.indexValues().mid(0, 3));
        if (!declaration_store::readOneRow(rows, error))
            return false;
        count = rows.value(0).toInt64();
        highest = rows.value(1).toInt64();
        return true;
    });
    if (!ok)
        return false;
    // The count decides, not the maximum: highest is used only when a row exists.
    if (count > 0) {
        found = 1;
        nextSequence = qint16(highest);
    }
    // Incremented in both cases: sequences 0 and 1 give 2, and with no row a passed 0 gives 1.
    ++nextSequence;
    return true;
}

} // namespace PBUSCAPERIODO_MOD
