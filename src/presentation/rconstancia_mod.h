// The printed perception certificate of a deed (form F-0185): two copies side by side, "Para el
// Contribuyente" and "Para el Agente", with the deed, its taxpayer, one block per operation on
// which the tax was perceived and the total; "Original" on the first print, "ReImpresión" after.
#pragma once

#include <QString>

namespace RCONSTANCIA_MOD {

// Asks for the destination and prints the certificate of that number and year on the deed
// version PCabEsSec (written back: the version printed). Returns true when a document reached
// its destination, so that the caller marks the certificate printed (PACTUALCONSTANCIA_MOD) only
// then; nothing is printed, and false comes back, when the prompt or the file or printer choice
// is cancelled, the output fails, or no deed carries the certificate (which is said).
bool Execute(const QString &MaeAgente, qint32 PCabNroCons, qint16 PCabAnoCons, qint16 &PCabEsSec);

// "000007/2016": the number in six digits with leading zeros, "/", the year in four.
QString certificateText(qint32 number, qint16 year);

inline const QString Title = QStringLiteral("Constancia");
// Said when no deed version carries the certificate asked for.
QString notFoundText(qint32 number, qint16 year);

} // namespace RCONSTANCIA_MOD
