// Deletes a whole deed that was left unsaved: its lines, header and parcels. Its certificates
// stay recorded.
#pragma once

#include <QString>

namespace PELIMINAESCRITURA_MOD {

// In one transaction: the deed's lines numbered above 0, its header, and its parcel sets with
// their parcel lines numbered above 0. Other bis numbers and declaration sequences of the deed
// stay. A deed that is not stored is passed over. A failure is shown, nothing is deleted and
// false returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec);

} // namespace PELIMINAESCRITURA_MOD
