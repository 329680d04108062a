/*
 * Answers with one EXISTS query over PERCABE whether a declaration has a deed with an unpaid slip.
 * check runs it on a database it is given, and Execute wraps check in a read run on the
 * application's database.
 */
#include "presentation/pchequeapagos_mod.h"

#include "declarations/declaration_store.h"
#include "platform/db/dynaset.h"

namespace PCHEQUEAPAGOS_MOD {

namespace {

// ?5 the empty date: a slip without payment date holds it or nothing.
const QString UnpaidSql = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM PERCABE WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
    "AND DecSec = ?4 AND PCabBoleta > 0 AND (PCabBolFPago IS NULL OR PCabBolFPago = ?5))");

} // namespace

bool check(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, qint16 &flag, db::DbError *error)
{
    flag = 0;
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    // The four key values fill ?1 to ?4 in order, and EmptyDate is appended as ?5, so a payment
    // date stored as the empty date counts as unpaid.
    db::Dynaset rows(database, UnpaidSql, key.indexValues() + QList<Variant> { EmptyDate });
    if (!declaration_store::readOneRow(rows, error))
        return false;
    // EXISTS yields 0 or 1; any nonzero value becomes flag 1.
    flag = rows.value(0).toInt64() ? 1 : 0;
    return true;
}

bool Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, qint16 &flag)
{
    // Set before the run as well, so a run that fails before check is reached still leaves 0.
    flag = 0;
    return declaration_store::runRead([&](db::Database &database, db::DbError *error) {
        return check(database, MaeAgente, DecAno, DecMes, DecSec, flag, error);
    });
}

} // namespace PCHEQUEAPAGOS_MOD
