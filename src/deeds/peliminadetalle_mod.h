// Deletes one operation line of a deed, with the deed's parcels when they were that
// operation's.
#pragma once

#include <QString>

namespace PELIMINADETALLE_MOD {

// In one transaction: deletes the line PDetNro of the deed; the other lines keep their numbers.
// When a line was deleted, the deed's parcel sets recorded for its operation code go too (with
// their parcel lines numbered above 0), unless another line of the deed still has that code;
// and a stored header gets PCabCantOper and PCabTotalSel counted again from the lines left.
// A line that is not stored, or a number below 1, changes nothing. A failure is shown, nothing
// changes and false is returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, qint32 PDetNro);

} // namespace PELIMINADETALLE_MOD
