#include "frame/qv_disp_mod.h"

#include "runtime/messages.h"

#include <QHash>

namespace QV_DISP_MOD {

namespace {
int g_count = 0;
std::function<void()> g_end;
QHash<QString, std::function<void()>> &openers()
{
    static QHash<QString, std::function<void()>> map;
    return map;
}
} // namespace

void AppRefCount(int delta)
{
    g_count += delta;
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

void registerOpener(const QString &name, std::function<void()> opener)
{
    openers().insert(name, std::move(opener));
}

bool hasOpener(const QString &name)
{
    return openers().contains(name);
}

void RunObjectByName(const QString &name)
{
    const auto it = openers().constFind(name);
    if (it == openers().constEnd()) {
        messages::show(QStringLiteral("Opcion no disponible"));
        return;
    }
    it.value()();
}

} // namespace QV_DISP_MOD
