/*
 * Compares a rectification's amount to deposit with that of the sequence just before it, read from
 * DECLARA through runRead.
 */
#include "declarations/pchequearectif_mod.h"

#include "declarations/declaration_store.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

namespace PCHEQUEARECTIF_MOD {

bool Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec,
    const Currency &amount, qint16 &errorFlag)
{
    // errorFlag starts at 1 so that every early return, a read failure included, reports the check
    // as failed.
    errorFlag = 1;
    const auto previous
        = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, qint16(DecSec - 1));
    // Stays at its default when the previous row is missing, so any amount not below that default
    // passes.
    Currency previousAmount;
    const bool ok = declaration_store::runRead([&](db::Database &database, db::DbError *error) {
        db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
        if (!row.open(error))
            return false;
        if (record_access::find(row, previous.indexValues()))
            previousAmount = row.currency(QStringLiteral("DecMontoDepositar"));
        return deed_store::readOk(row, error);
    });
    if (!ok)
        return false;
    // Equal amounts pass: 1,000.00 after 1,000.00 is accepted, while 999.99 is refused.
    if (amount < previousAmount) {
        messages::info(SmallerAmountMessage);
        return false;
    }
    errorFlag = 0;
    return true;
}

} // namespace PCHEQUEARECTIF_MOD
