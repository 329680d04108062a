// Records the header of a deed annulled while it is being entered, so that its number stays
// used as an annulled deed of the declaration.
#pragma once

#include "platform/values/date.h"

#include <QString>

namespace PGRABAESCANULADA_MOD {

// In one transaction, with the deed's line count (lines numbered above 0): a stored header
// gets PCabAno, PCabMes and PCabFecha of the date, PCabCantOper, PCabFecGraba := today,
// PCabAnula "S", and its taxpayer and PCabTotalSel cleared; its declaration, certificate,
// slip and printed fields keep their values. Without a stored header one is inserted with the
// key, the declaration, the same date fields, the count, today and "S", unless a deed of another
// declaration has its number (deed_store::numberFree), which is refused with its text. A failure
// is shown, nothing changes and false is returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date PCabFecha, qint16 DecAno, qint16 DecMes,
    qint16 DecSec);

} // namespace PGRABAESCANULADA_MOD
