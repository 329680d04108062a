// Gives the postal code of a locality, for the agent data form opening an agent for change.
#pragma once

#include <QString>

namespace PTRAEPOSTAL_MOD {

// LocPos receives the stored postal code of locality LocCod; with no such locality it keeps the
// caller's value and the result is false.
bool Execute(const qint16 &LocCod, QString &LocPos);

} // namespace PTRAEPOSTAL_MOD
