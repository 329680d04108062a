// Proposes the next deed number of a protocol for an agent and a year, continuing from the last
// numbers the agent had reached before using the program.
#pragma once

#include <QString>

namespace PTRAEULTNROESCRITURA_MOD {

// A number is the agent's across every declaration and sequence: a rectification's deeds and
// those of other months count, so a proposal never repeats a number in use. PCabEsSec, the
// sequence the deed is entered in, does not narrow it.
// Normal mode (bisMode 0): PCabEsAno := year and PCabEsNro := the highest deed number of the
// agent, protocol and year, raised to the agent's starting number of that protocol when it is
// of that year (MaeEscNro for "A", MAEESCBNRO for "B"), plus 1; PCabEsBis is left.
// Bis mode: PCabEsAno := year and, from the highest deed number, PCabEsNro := that number and
// PCabEsBis := the highest bis it has + 1 (PCabEsNro is kept and PCabEsBis is 1 when there is
// none).
// Only reads; a read that fails is shown and false returned with the results unchanged.
bool Execute(const QString &MaeAgente, qint16 year, const QString &PCabEsPro, qint16 &PCabEsAno,
    qint32 &PCabEsNro, qint16 bisMode, qint16 &PCabEsBis, qint16 PCabEsSec);

} // namespace PTRAEULTNROESCRITURA_MOD
