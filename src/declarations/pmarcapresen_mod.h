// Marks a declaration presented to the agency, or takes the mark away.
#pragma once

#include <QString>

namespace PMARCAPRESEN_MOD {

enum class Result {
    Toggled, // DecPresentada went from 1 to 0, or from 0 or empty to 1
    NotFound, // no row had the key: nothing changed, nothing shown
    Failed, // the database refused: shown, nothing changed
};

Result Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

} // namespace PMARCAPRESEN_MOD
