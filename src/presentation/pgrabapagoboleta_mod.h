// Records that a deed's advance-payment slip was paid: the payment date and the number and year
// of the settlement.
#pragma once

#include "deeds/deed_store.h"
#include "platform/values/date.h"

#include <QString>

namespace PGRABAPAGOBOLETA_MOD {

// Writes PCabBolFPago, PCabBolALiq and PCabBolNLiq on the deed version's header in one write
// transaction, over whatever payment data it held. False with nothing written when the header is
// missing (no error) or the database refused (the error).
bool store(db::Database &database, const deed_store::DeedKey &key, qint16 PCabBolALiq,
    Date PCabBolFPago, qint32 PCabBolNLiq, db::DbError *error);

// store() on the application's database, the deed key in the order of IPERCABE. A missing
// header shows nothing; a database failure is shown. True once the values are stored.
bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec, qint16 PCabBolALiq, Date PCabBolFPago, qint32 PCabBolNLiq);

} // namespace PGRABAPAGOBOLETA_MOD
