// Runs the runtime's modal dialogs (calculator, calendar, message form, common dialogs, about box).
// The application runs them with exec(); a test installs a runner that drives the shown dialog
// with QTest and closes it, so no test blocks on a dialog.
#pragma once

#include <functional>

class QDialog;

namespace modal {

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
