// Brings an annulled deed back into effect, with its lines and certificates.
#pragma once

#include <QString>

namespace PACTIVAESCRITURA_MOD {

// In one transaction: PDetAnula 0 on the deed's lines numbered above 0, PCabAnula the empty
// text on its header, ConstaAnu 0 on its certificates, and the header's PCabCantOper and
// PCabTotalSel counted again from the lines. The taxpayer cleared by an annulment on entry stays
// cleared. A failure is shown, nothing changes and false is returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec);

} // namespace PACTIVAESCRITURA_MOD
