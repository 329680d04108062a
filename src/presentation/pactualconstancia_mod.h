// Marks a deed's certificate as printed, so that later printouts say it is a reprint.
#pragma once

#include <QString>

namespace PACTUALCONSTANCIA_MOD {

// Writes PCabImpreso 1 on the deed version's header, whatever its certificate fields hold.
// Returns false for a header that is not stored or that belongs to a declaration a later
// sequence of its month replaced (nothing written, nothing shown: a certificate printed from the
// history leaves it as it was) and for a database failure, which is shown.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec);

} // namespace PACTUALCONSTANCIA_MOD
