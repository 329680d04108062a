// Proposes the code of a new locality: the highest LocCod plus one.
#pragma once

#include <QString>

namespace PLOCALTRAE_MOD {

// LocCod takes the highest stored code plus one; with no localities it is the value passed in
// plus one (the locality list passes 0, so the first locality gets 1). When the code would pass
// 32767, the highest the field holds, FullMessage is shown and false returned (LocCod 0).
bool Execute(qint16 &LocCod);

inline const QString FullMessage = QStringLiteral(
    "No quedan códigos de localidad libres: el último posible, 32767, ya está en uso.");

} // namespace PLOCALTRAE_MOD
