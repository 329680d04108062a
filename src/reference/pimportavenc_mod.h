// Loads the presentation due dates into table VENAGENTE from a text file the user picks: one
// due date a line for a year, a month and a due-day group; a stored period gets the new date.
#pragma once

#include <QString>

namespace PIMPORTAVENC_MOD {

// Asks for the file and imports it; false when the user cancelled or nothing was stored.
bool Execute();

// Imports the named file: every line is checked first (a real date, month 1 to 12, group 8, 9
// or 10); a bad line is reported with its number and nothing is stored. True when the file was
// stored ("Proceso Terminado").
bool ImportFrom(const QString &fileName);

} // namespace PIMPORTAVENC_MOD
