// Tells whether a deed with an exact key is stored, so that a proposed bis deed is refused when
// its number is taken.
#pragma once

#include <QString>

namespace PCHEQUEANROESCRITURA_MOD {

// found := 1 when a deed header has exactly this key (agent and protocol without trailing
// blanks), else 0. A read that fails is shown and false returned, found then 0.
bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint16 PCabEsAno, qint32 PCabEsNro,
    qint16 PCabEsBis, qint16 PCabEsSec, qint16 &found);

} // namespace PCHEQUEANROESCRITURA_MOD
