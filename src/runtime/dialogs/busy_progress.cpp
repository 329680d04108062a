/*
 * Scopes form a stack through g_current: each constructor pushes itself and each destructor
 * restores the scope that was current when it was built, so scopes must end in reverse order.
 * tick() steps only the innermost scope. Its State keeps one timer from construction, which
 * decides when the dialog appears, and one that throttles event processing.
 */
#include "runtime/dialogs/busy_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace busy_progress {

namespace {

Scope *g_current = nullptr;
int g_delayMs = 600;
// The window system gets a turn this often.
constexpr int EventsEveryMs = 30;

} // namespace

struct Scope::State
{
    QElapsedTimer started;
    QElapsedTimer sinceEvents;
    QPointer<QProgressDialog> dialog;
};

Scope::Scope(const QString &text)
    : m_text(text)
    , m_outer(g_current)
    , m_state(new State)
{
    m_state->started.start();
    m_state->sinceEvents.start();
    g_current = this;
}

Scope::~Scope()
{
    if (m_state->dialog) {
        m_state->dialog->close();
        delete m_state->dialog;
    }
    delete m_state;
    g_current = m_outer;
}

bool Scope::windowShown() const
{
    return m_state->dialog && m_state->dialog->isVisible();
}

void Scope::step()
{
    const bool showNow = !m_state->dialog && m_state->started.elapsed() >= g_delayMs
        && qobject_cast<QApplication *>(QCoreApplication::instance());
    // Ticks closer than 30 ms apart return at once unless the dialog is due, so ticking every 1 ms
    // yields about one event-loop turn per 30 ticks.
    if (!showNow && m_state->sinceEvents.elapsed() < EventsEveryMs)
        return;
    m_state->sinceEvents.restart();
    if (showNow) {
        auto *dialog = new QProgressDialog(m_text, QString(), 0, 0, QApplication::activeWindow());
        dialog->setObjectName(QStringLiteral("busyProgress"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        dialog->setCancelButton(nullptr);
        dialog->show();
        m_state->dialog = dialog;
    }
    // Repaints and timers run; what the user types or clicks waits until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void tick()
{
    if (g_current)
        g_current->step();
}

void setDelayMs(int ms)
{
    g_delayMs = ms;
}

} // namespace busy_progress
