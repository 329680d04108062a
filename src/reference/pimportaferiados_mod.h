// Adds non-working dates to table FERIADO from a text file the user picks: one date and its
// description a line; a date already stored keeps its description.
#pragma once

#include <QString>

namespace PIMPORTAFERIADOS_MOD {

// Asks for the file and imports it.
void Execute();

// Imports the named file: every line is checked first; a bad line is reported with its number
// and nothing is stored. True when the file was stored ("Proceso Terminado").
bool ImportFrom(const QString &fileName);

} // namespace PIMPORTAFERIADOS_MOD
