// The printed advance-payment slip of a deed (form F-0186, "PAGO ANTICIPADO"): two copies one
// above the other, each with the slip number, the deed, the agent, the period with its due date
// and the tax perceived on the deed as the total to pay in advance.
#pragma once

#include <QString>

namespace RPAGOADELANTADO_MOD {

// Asks for the destination and prints the slip of the deed, read from the database as it is now
// (the key in the order of IPERCABE). Returns true when a document reached its destination;
// false when the prompt, the file or the printer choice was cancelled, the output failed, or
// the deed does not exist (which is said, and nothing is asked).
bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec);

inline const QString Title = QStringLiteral("Pago Adelantado");
inline const QString NoDeedMessage = QStringLiteral("No existe la Escritura!");

} // namespace RPAGOADELANTADO_MOD
