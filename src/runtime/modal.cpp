/*
 * Sends each modal dialog through the file-scope runner when one is set, else through
 * QDialog::exec(). ScopedRunner swaps a runner in and puts the previous one back on destruction.
 */
#include "runtime/modal.h"

#include <QDialog>

namespace modal {

namespace {
Runner g_runner;
}

int exec(QDialog &dialog)
{
    if (g_runner)
        return g_runner(dialog);
    return dialog.exec();
}

void setRunner(Runner runner)
{
    g_runner = std::move(runner);
}

ScopedRunner::ScopedRunner(Runner runner)
    : m_old(g_runner)
{
    g_runner = std::move(runner);
}

ScopedRunner::~ScopedRunner()
{
    g_runner = std::move(m_old);
}

} // namespace modal
