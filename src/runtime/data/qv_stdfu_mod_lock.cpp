/*
 * Starts the edit of a cursor's row, retrying while the row is locked elsewhere. Each attempt that
 * meets a lock waits out the rest of the retry interval while events keep being processed. After
 * askAfter milliseconds of locking, the user may retry or cancel. The database's busy timeout is
 * capped at the interval during the loop and restored afterwards. The result and the outcome
 * together tell whether the edit started, whether any wait took place, and whether the user
 * cancelled.
 */
#include "runtime/data/qv_stdfu_mod_lock.h"

#include "runtime/dialogs/messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>

namespace qv_stdfu_mod {

namespace {
// The defaults are 2000 ms between attempts and 10000 ms before the user is asked; setLockWaits
// replaces both.
int g_retryInterval = 2000;
int g_askAfter = 10000;

void waitAlive(int ms)
{
    // Until the deadline, events are processed for up to 50 ms at a time, with 20 ms sleeps in
    // between; with 0 ms the loop does not run at all.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}
} // namespace

void setLockWaits(int retryIntervalMs, int askAfterMs)
{
    g_retryInterval = retryIntervalMs;
    g_askAfter = askAfterMs;
}

bool EditWithRetry(db::TableCursor &cursor, EditOutcome *outcome)
{
    EditOutcome out;
    QElapsedTimer held;
    held.start();
    // A wait on the database's own busy timeout counts as part of the interval.
    const int savedBusy = cursor.database().busyTimeout();
    // The timeout only shrinks, never grows. A longer saved timeout is cut to the interval, so a
    // single blocked attempt cannot outlast it.
    cursor.database().setBusyTimeout(std::min(savedBusy, g_retryInterval));
    for (;;) {
        db::DbError e;
        QElapsedTimer attempt;
        attempt.start();
        if (cursor.edit(&e)) {
            out.started = true;
            break;
        }
        // Only lock errors are retried; any other error ends the loop at once and is handed back.
        if (!db::DbError::isLockError(e.number)) {
            out.error = e;
            break;
        }
        out.waited = true;
        // This is time spent locked since the start or since the last Retry, not the length of a
        // single attempt.
        if (held.elapsed() >= g_askAfter) {
            const auto answer = messages::show(
                QStringLiteral("El registro está bloqueado por otro usuario."), QString(),
                messages::Buttons::RetryCancel, messages::Icon::Warning, messages::Answer::Retry);
            if (answer != messages::Answer::Retry) {
                out.cancelled = true;
                out.error = e;
                break;
            }
            // After a Retry, a full askAfter period passes before the user is asked again.
            held.restart();
        }
        // The wait is the interval less the time the attempt took: an attempt of 500 ms with a
        // 2000 ms interval waits 1500 ms, and one that took longer waits 0.
        waitAlive(std::max<int>(0, g_retryInterval - int(attempt.elapsed())));
        cursor.database().freeLocks();
    }
    // Every exit from the loop is a break, so the saved timeout is always restored.
    cursor.database().setBusyTimeout(savedBusy);
    if (outcome)
        *outcome = out;
    // The return value is waited, not started: an edit that succeeds at once returns false, so
    // callers check outcome.started to see whether the edit is open.
    return out.waited;
}

} // namespace qv_stdfu_mod
