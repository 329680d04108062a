// The open-panel count that ends the program, and opening panels by name: subsystems register
// an opener for each panel or action they provide, so the frame can open them without
// depending on them.
#pragma once

#include <QString>
#include <functional>

namespace QV_DISP_MOD {

// Every panel counts itself in when it loads (+1) and out when it unloads (-1); when the count
// returns to zero the program ends.
void AppRefCount(int delta);
int openPanels();

// What ending the program does: the start-up installs the real end (close the database, wait
// for the report preview, leave the process); tests install their own.
void setProgramEnd(std::function<void()> end);
// Ends the program now through the installed end (after a restore).
void EndProgramNow();

// Openers by object name or action id ("WAGENTES", "Id_contribuyentes").
void registerOpener(const QString &name, std::function<void()> opener);
bool hasOpener(const QString &name);
void unregisterOpener(const QString &name);
// Opens what is registered under the name; "Opcion no disponible" when nothing is (yet).
void OpenRegistered(const QString &name);
// Opens an object of the program by its name, compared exactly: "PINICIO", "WACERCA",
// "PIMPORTAFERIADOS", "WFERIADOS", "WVENCIMIENTOS", "RNOMENCLA", "PIMPORTANOMEN", "WQVABOUT",
// "WAGENTES", "UKOLVA". Any other name gives " Error Calling " and the name.
void RunObjectByName(const QString &name);

} // namespace QV_DISP_MOD
