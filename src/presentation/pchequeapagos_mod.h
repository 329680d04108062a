// Tells whether a declaration has deeds whose advance-payment slip is not paid yet: such slips do
// not count as advance payments, so the user is asked before the declaration is presented.
#pragma once

#include <QString>

namespace db {
class Database;
struct DbError;
} // namespace db

namespace PCHEQUEAPAGOS_MOD {

// flag is 1 when a deed of the declaration, annulled ones included, has a slip number above 0
// and no payment date, else 0. False with the error when the deeds could not be read.
bool check(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, qint16 &flag, db::DbError *error);

// check() on the application's database; a read failure is shown and gives false, the flag then
// being 0.
bool Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, qint16 &flag);

} // namespace PCHEQUEAPAGOS_MOD
