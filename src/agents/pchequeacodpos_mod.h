// Tells whether any locality already uses a postal code, for the validation of the locality
// transaction form. Every row counts, the one being edited included.
#pragma once

#include <QString>

namespace PCHEQUEACODPOS_MOD {

// flag becomes 1 when a stored postal code, blanks trimmed at both ends, equals the given one
// trimmed the same way, else 0.
bool Execute(const QString &LocPos, int &flag);

} // namespace PCHEQUEACODPOS_MOD
