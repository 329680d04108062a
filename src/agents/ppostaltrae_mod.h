// Finds the locality of a postal code: the locality with the highest code whose stored postal
// code contains the one given ("%" and "_" typed in it stand for any run and any one character).
#pragma once

#include <QString>

namespace PPOSTALTRAE_MOD {

// found becomes 1 and LocCod, LocDes (as stored) and LocProv take the match; with no match found
// is 0 and the three keep the caller's values. A blank postal code matches every locality.
bool Execute(const QString &LocPos, qint16 &LocCod, QString &LocDes, qint16 &LocProv, int &found);

} // namespace PPOSTALTRAE_MOD
