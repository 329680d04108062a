// Works out an instrument's stamp-tax deadline (15 working days for a provincial instrument,
// 45 for any other) and how many days the operation date lies past it.
#pragma once

#include "platform/values/date.h"

#include <QString>

namespace PCALCULAVENC_MOD {

// provincial "S" (trailing blanks aside, exact case) gives 15 working days, anything else 45.
// daysLate is operationDate - deadline in whole days, 0 when not positive. An empty
// instrumentDate leaves deadline and daysLate as the caller had them. False, after the database
// error box, when the non-working dates cannot be read; both outputs are then left as they were.
bool Execute(const Date &instrumentDate, const Date &operationDate, const QString &provincial,
    Date &deadline, qint32 &daysLate);

} // namespace PCALCULAVENC_MOD
