// Tells whether a deed with an exact key is stored, or its number is another declaration's, so
// that a proposed bis deed is refused when its number is taken.
#pragma once

#include <QString>

namespace PCHEQUEANROESCRITURA_MOD {

// found := 1 when a deed header has exactly this key (agent and protocol without trailing
// blanks), else 0. A read that fails is shown and false returned, found then 0.
bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint16 PCabEsAno, qint32 PCabEsNro,
    qint16 PCabEsBis, qint16 PCabEsSec, qint16 &found);

// refusal := the text refusing the number when a deed of another declaration has this agent,
// protocol, year, number and bis (any declaration outside the month DecAno/DecMes, whose
// sequences hold the versions of one deed), else the empty text. A read that fails is shown and
// false returned, refusal then empty.
bool usedElsewhere(const QString &MaeAgente, const QString &PCabEsPro, qint16 PCabEsAno,
    qint32 PCabEsNro, qint16 PCabEsBis, qint16 DecAno, qint16 DecMes, QString &refusal);

} // namespace PCHEQUEANROESCRITURA_MOD
