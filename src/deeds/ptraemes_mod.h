// The month's name and two-digit text that the deed panels show for the declaration's month.
#pragma once

#include <QString>

namespace PTRAEMES_MOD {

// Months 1 to 12 give "ENERO" ... "DICIEMBRE" in name (any other month leaves it) and
// twoDigits the month in two digits ("09"); month 13 gives "13", month 0 "00".
void Execute(qint16 month, QString &name, QString &twoDigits);

} // namespace PTRAEMES_MOD
