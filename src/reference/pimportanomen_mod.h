// Replaces the operations nomenclator (table OPERA) with the operations of a text file the user
// picks. Codes above 9000, the operations the agent types among them, survive every import.
#pragma once

#include <QString>

namespace PIMPORTANOMEN_MOD {

// Asks for the file and imports it.
void Execute();

// Imports the named file. The whole file is checked first (21 fields a line, numbers where
// numbers go, a code above 0, at least one operation); a bad line is reported with its number
// and nothing changes. A good file replaces every code up to 9000 and writes its operations (a
// code met twice takes its last line), all at once, then "Actualizado!". True when stored.
bool ImportFrom(const QString &fileName);

} // namespace PIMPORTANOMEN_MOD
