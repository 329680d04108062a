#include "runtime/dialogs/modal.h"

#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>

#include <algorithm>

namespace modal {

namespace {
Runner g_runner;
}

void setDialogFrame(QDialog &dialog, Qt::WindowType kind)
{
    dialog.setWindowFlags(
        kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Its own, not borrowed from its parent: a box shown while no window is active (just after
    // a file dialog or another box closed) has none to borrow from.
    dialog.setWindowIcon(qv_stdfu_mod::ProgramIcon());
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), titleWidth(dialog.windowTitle())));
}

int titleWidth(const QString &title)
{
    // Title bars often use a larger, bold font than the windows themselves.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    constexpr int iconAndButtons = 110;
    return QFontMetrics(font).horizontalAdvance(title) + iconAndButtons;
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
