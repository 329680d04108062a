// Stores the header of a new deed, with its key and the declaration it belongs to, when its
// first operation is added.
#pragma once

#include "platform/values/date.h"

#include <QString>

namespace PGRABACABECERA_MOD {

enum class Result {
    Inserted, // the header was stored
    Exists, // a header with this key is stored already: nothing was written or shown
    Failed, // refused or not stored; the reason was shown
};

// Inserts the PERCABE row with only the key and DecAno, DecMes, DecSec. A deed takes lines only
// with a date, so an empty or impossible PCabFecha is refused with "Debe ingresar Fecha de
// Escritura!" (the date itself is stored when the deed is saved). An existing key is handed back
// as Exists and never joined silently: a new deed must not go on to add lines to, and later
// delete, a deed someone else stored under that number; the deed being modified already has its
// header and takes Exists as expected. A number that a deed of another declaration has is
// refused (deed_store::numberFree shows the declaration) and gives Failed.
[[nodiscard]] Result Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis,
    qint32 PCabEsNro, const QString &PCabEsPro, qint16 PCabEsSec, Date PCabFecha, qint16 DecAno,
    qint16 DecMes, qint16 DecSec);

inline const QString DateRequiredMessage = QStringLiteral("Debe ingresar Fecha de Escritura!");

} // namespace PGRABACABECERA_MOD
