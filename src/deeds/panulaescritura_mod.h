// Leaves a deed without effect: its lines, header and certificates carry the annulled mark that
// the declarations and the presentation file read.
#pragma once

#include <QString>

namespace PANULAESCRITURA_MOD {

// In one transaction: PDetAnula 1 on the deed's lines numbered above 0, PCabAnula "S" on its
// header and ConstaAnu 1 on every certificate issued for this deed key; missing rows are passed
// over. A failure is shown, nothing changes and false is returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec);

} // namespace PANULAESCRITURA_MOD
