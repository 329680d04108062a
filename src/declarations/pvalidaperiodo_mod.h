// Whether one exact declaration (agent, year, month and sequence) is stored.
#pragma once

#include <QString>

namespace PVALIDAPERIODO_MOD {

// exists = 1 when the row with exactly this key is stored, else 0. A read failure is shown and
// false returned with exists 0.
bool Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, qint16 &exists);

} // namespace PVALIDAPERIODO_MOD
