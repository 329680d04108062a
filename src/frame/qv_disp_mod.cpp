/*
 * Keeps the program-wide panel count, the installed end-of-program action and a table of openers
 * by name, all in file-level state. AppRefCount calls the end action when the count reaches zero.
 * RunObjectByName admits only a fixed list of names before looking up their opener.
 */
#include "frame/qv_disp_mod.h"

#include "runtime/dialogs/messages.h"

#include <QApplication>
#include <QHash>
#include <QStringList>
#include <QTimer>

namespace QV_DISP_MOD {

namespace {
int g_count = 0;
std::function<void()> g_end;
QHash<QString, std::function<void()>> &openers()
{
    // A function-local static is created on first use, so openers can be registered before
    // anything else in this file runs.
    static QHash<QString, std::function<void()>> map;
    return map;
}
} // namespace

void AppRefCount(int delta)
{
    g_count += delta;
    // The count is clamped at zero. Example: +1 then -1 gives 0 and runs the end; a further -1
    // clamps back to 0 and runs the end again.
    if (g_count <= 0) {
        g_count = 0;
        if (g_end)
            g_end();
    }
}

int openPanels()
{
    return g_count;
}

void setProgramEnd(std::function<void()> end)
{
    g_end = std::move(end);
}

void EndProgramNow()
{
    // When no end is installed, nothing happens.
    if (g_end)
        g_end();
}

void registerOpener(const QString &name, std::function<void()> opener)
{
    openers().insert(name, std::move(opener));
}

void unregisterOpener(const QString &name)
{
    openers().remove(name);
}

bool hasOpener(const QString &name)
{
    return openers().contains(name);
}

void OpenRegistered(const QString &name)
{
    const auto it = openers().constFind(name);
    if (it == openers().constEnd()) {
        messages::unavailable();
        return;
    }
    // A copy: the opener may register openers itself.
    const std::function<void()> open = it.value();
    open();
}

void RunObjectByName(const QString &name)
{
    static const QStringList known = { QStringLiteral("PINICIO"), QStringLiteral("WACERCA"),
        QStringLiteral("PIMPORTAFERIADOS"), QStringLiteral("WFERIADOS"),
        QStringLiteral("WVENCIMIENTOS"), QStringLiteral("RNOMENCLA"),
        QStringLiteral("PIMPORTANOMEN"), QStringLiteral("WQVABOUT"), QStringLiteral("WAGENTES"),
        QStringLiteral("UKOLVA") };
    // A name on this list with no registered opener still reaches OpenRegistered, which then shows
    // the unavailable message.
    if (!known.contains(name)) {
        messages::show(QStringLiteral(" Error al llamar a ") + name);
        return;
    }
    // The hourglass while the object opens; the event loop's next turn (a panel shown, a
    // modal panel waiting) puts the pointer back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, [] { QApplication::restoreOverrideCursor(); });
    OpenRegistered(name);
}

} // namespace QV_DISP_MOD
