// The application menu and toolbar "BMNUBAR" that only the main panel shows.
#pragma once

#include <QString>

class MainForm;
class QToolBar;
class QVMenuBar;
class QVToolBar;
class QWidget;

namespace BMNUBAR_MOD {

inline const QString MenuName = QStringLiteral("BMNUBAR");

void BuildAppMenu(QVMenuBar &menu, MainForm *form, int n);
void BuildAppToolbar(QVToolBar &tools, QToolBar *bar);
// The application menu binds no keys: the hook hands the empty id to the active panel.
void AppMenuKey(int key, int shift, MainForm *form, QVMenuBar &menu);
// Ids the main panel does not handle itself: nothing happens.
void AppMenuAction(QWidget *form, QVMenuBar &menu, const QString &id);
void ResetModuleState();

} // namespace BMNUBAR_MOD
