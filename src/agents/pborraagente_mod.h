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

// What the deletion of an agent takes with it.
struct Extent
{
    qint64 deeds = 0; // a deed counts once, whatever declaration sequences hold a version of it
    qint64 versions = 0; // the deed headers: one for each sequence that holds the deed
    qint64 declarations = 0;
    qint64 certificates = 0;
    qint64 lines = 0;
    qint64 parcels = 0; // the parcel lines of the agent's deeds
    qint64 parcelSets = 0; // the sets that hold them: one for each deed version with parcels
};

// Counts the agent's rows as the deletion finds them; false, after the database error box, when
// they cannot be counted.
bool measure(const QString &MaeAgente, Extent &extent);

// "Se eliminarán 38 escrituras (41 versiones), 5 declaraciones juradas, 14 constancias, 64
// líneas de operaciones y 9 partidas inmobiliarias (4 juegos de partidas)."; without deeds no
// versions are told, and without parcel sets no sets.
QString describe(const Extent &extent);

} // namespace PBORRAAGENTE_MOD
