// Runs the runtime's modal dialogs (calculator, calendar, message form, common dialogs, about box).
// The application runs them with exec(); a test installs a runner that drives the shown dialog
// with QTest and closes it, so no test blocks on a dialog.
#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

class QDialog;
class QString;

namespace modal {

// A dialog's frame: the program's icon, a title and a close button, no minimise or maximise
// button, at least as wide as its title needs to be read in full (a window manager cuts a long
// title to "...").
void setDialogFrame(QDialog &dialog, Qt::WindowType kind = Qt::Dialog);
// The width a window needs for its title, with the frame's icon and close button.
int titleWidth(const QString &title);

// Gets the dialog before it is shown; returns its result code as exec() would.
using Runner = std::function<int(QDialog &)>;

int exec(QDialog &dialog);
// nullptr (an empty runner) puts exec() back.
void setRunner(Runner runner);

// Installs a runner for one scope (tests).
class ScopedRunner
{
public:
    explicit ScopedRunner(Runner runner);
    ~ScopedRunner();
    ScopedRunner(const ScopedRunner &) = delete;
    ScopedRunner &operator=(const ScopedRunner &) = delete;

private:
    Runner m_old;
};

} // namespace modal
