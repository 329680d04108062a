// Whether an agent's period has declarations, and which sequence its next rectification takes.
#pragma once

#include <QString>

namespace PBUSCAPERIODO_MOD {

// found = 1 and nextSequence = the highest DecSec of the period + 1 when the period has a
// declaration (gaps are not filled: 0 and 2 give 3). Otherwise found = 0 and nextSequence is the
// value passed in + 1. A read failure is shown and false returned, found 0 and nextSequence left
// as passed.
bool Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 &nextSequence, qint16 &found);

} // namespace PBUSCAPERIODO_MOD
