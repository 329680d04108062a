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

// Openers by object name or action id ("WAGENTES", "Id_contribuyentes").
void registerOpener(const QString &name, std::function<void()> opener);
bool hasOpener(const QString &name);
// Opens it; when nothing is registered under that name, shows "Opcion no disponible".
void RunObjectByName(const QString &name);

} // namespace QV_DISP_MOD
