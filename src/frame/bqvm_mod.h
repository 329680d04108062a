// The default menu and toolbar "QVDefMenu" that every default-menu panel shows, and the standard
// actions (ids beginning with "QV") that the frame carries out itself.
#pragma once

#include <QString>

class MainForm;
class QToolBar;
class QVMenuBar;
class QVToolBar;

namespace BQVM_MOD {

inline const QString MenuName = QStringLiteral("QVDefMenu");
inline const QString ExitMenuName = QStringLiteral("QVExitMenu");

// n: the number of the panel's own actions, added under "A&cciones" from item 33 on.
void BuildDefaultMenu(QVMenuBar &menu, MainForm *form, int n);
// The menu left when no open panel carries one (the main panel closed while a list without a
// menu stays open): "Archivo" with "Salir", so that the program can still be left from it.
void BuildExitMenu(QVMenuBar &menu, MainForm *form);
void BuildDefaultToolbar(QVToolBar &tools, QToolBar *bar);
// The default key hook: binds no key.
void DefaultMenuKey(int key, int shift, MainForm *form, QVMenuBar &menu);
void RunStandardAction(MainForm *form, const QString &id);

} // namespace BQVM_MOD
