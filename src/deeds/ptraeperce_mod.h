// Reads back the date and taxpayer of a stored deed for the panel that modifies it.
#pragma once

#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>

namespace PTRAEPERCE_MOD {

// Sets PCabFecha, PCabPadCuit and PCabPadNro from the deed's header (a Null field as the empty
// date or 0) and returns true; a missing header leaves them as they were and returns false,
// as does a read that fails, which is shown.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date &PCabFecha, Currency &PCabPadCuit,
    qint16 &PCabPadNro);

} // namespace PTRAEPERCE_MOD
