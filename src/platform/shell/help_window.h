// The help of a panel: a page of HTML shown in a window of the program's own, so that F1 needs no
// web browser on the desktop.
#pragma once

#include <QString>

class QTextBrowser;

namespace shell {

// Shows the page in the help window (one for the program, raised when it is open already); false
// when the file cannot be read.
bool showHelpPage(const QString &path);
// The help window while it is open, else null.
QTextBrowser *helpWindow();

} // namespace shell
