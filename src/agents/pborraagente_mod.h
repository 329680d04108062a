// Deletes an agent with everything recorded for it: certificates, declarations, deed headers,
// operation lines, parcel lines and sets, and the agent row. The taxpayer roll is kept.
#pragma once

#include <QString>

namespace PBORRAAGENTE_MOD {

// All seven tables change in one transaction: on any failure nothing is deleted and the error is
// shown; "Eliminado!" is shown only once the deletion is committed (also when the code matched
// nothing). Returns true when committed.
bool Execute(const QString &MaeAgente);

inline const QString DeletedMessage = QStringLiteral("Eliminado!");

} // namespace PBORRAAGENTE_MOD
