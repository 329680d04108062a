// RDETALLE_MOD: the printed "Detalle de Operaciones" of one monthly declaration: the agent, the
// period, its deed count and amount to deposit, one row per operation line of its deeds in
// effect, then its annulled deeds ("Escrituras Desistidas") and the number of operations.
#pragma once

#include "operations/stamp_tax.h"
#include "platform/values/currency.h"

#include <QString>

namespace RDETALLE_MOD {

// Asks for the destination and prints; only reads the database. Cancelling the prompt prints
// nothing.
void Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

// The page-break step before every band: a band that would end below the page length goes to a
// new page, the old page getting its footer; the first band always begins page 1.
void EnsureRoom(int advance, bool final, int needed);

// "A-125-2016-0": protocol, deed number, year in four characters, bis.
QString deedReference(
    const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno, qint16 PCabEsBis);
// The grantors of an operation line, as a correction of the parcels derives them too.
using stamp_tax::grantorCount;
// The first 60 characters of the description, trimmed, with the grantor note of codes 20 to 22,
// the count written whole.
QString operationDescription(const QString &PDetOperaDesc, qint16 PDetOperaNro, qint64 grantors);

} // namespace RDETALLE_MOD
