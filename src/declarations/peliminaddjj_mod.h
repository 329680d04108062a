// Deletes a declaration to which no deed belongs.
#pragma once

#include <QString>

namespace PELIMINADDJJ_MOD {

enum class Result {
    Deleted, // the row was deleted: "Eliminada!"
    HasDeeds, // a deed, annulled or not, belongs to it: "Tiene Operaciones Cargadas. No puede
              // Eliminar!" and nothing changed
    NotFound, // no row had the key: nothing changed, nothing shown
    Failed, // the database refused: shown, nothing changed
};

// Only the DECLARA row goes. The check for deeds and the delete run in one write transaction, so
// a deed stored meanwhile cannot be left without its declaration.
Result Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

inline const QString HasDeedsMessage
    = QStringLiteral("Tiene Operaciones Cargadas. No puede Eliminar!");
inline const QString DeletedMessage = QStringLiteral("Eliminada!");

} // namespace PELIMINADDJJ_MOD
