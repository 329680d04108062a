// Proposes the code of a new locality: the highest LocCod plus one.
#pragma once

#include <QtGlobal>

namespace PLOCALTRAE_MOD {

// LocCod takes the highest stored code plus one; with no localities it is the value passed in
// plus one (the locality list passes 0, so the first locality gets 1).
void Execute(qint16 &LocCod);

} // namespace PLOCALTRAE_MOD
