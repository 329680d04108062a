// Proposes the next deed number of a protocol for an agent, a year and a declaration sequence,
// continuing from the last numbers the agent had reached before using the program.
#pragma once

#include <QString>

namespace PTRAEULTNROESCRITURA_MOD {

// Normal mode (bisMode 0): PCabEsAno := year and PCabEsNro := the highest deed number of the
// agent, protocol, year and sequence, raised to the agent's starting number of that protocol
// when it is of that year (MaeEscNro for "A", MAEESCBNRO for "B"), plus 1; PCabEsBis is left.
// Bis mode: PCabEsAno := year and, from the highest deed of that sequence, PCabEsNro := its
// number and PCabEsBis := its bis + 1 (PCabEsNro is kept when there is none).
// Only reads; a read that fails is shown and false returned with the results unchanged.
bool Execute(const QString &MaeAgente, qint16 year, const QString &PCabEsPro, qint16 &PCabEsAno,
    qint32 &PCabEsNro, qint16 bisMode, qint16 &PCabEsBis, qint16 PCabEsSec);

} // namespace PTRAEULTNROESCRITURA_MOD
