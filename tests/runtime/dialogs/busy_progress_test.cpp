/*
 * Tests the busy progress window, which a Scope may open on a tick once the delay has run out.
 * Only the innermost live Scope shows its window, with that scope's label. Ending a Scope removes
 * its window, and an outer scope needs a later tick to show its own.
 */
#include "runtime/dialogs/busy_progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <gtest/gtest.h>

namespace {

// Looks for a visible top-level widget with the busyProgress object name.
QProgressDialog *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("busyProgress") && w->isVisible())
            return qobject_cast<QProgressDialog *>(w);
    return nullptr;
}

} // namespace

TEST(BusyProgress, TheWindowAppearsOnlyForLongWorkAndGoesWithItsScope)
{
    busy_progress::tick(); // no scope: nothing
    {
        busy_progress::Scope quick(QStringLiteral("Importando corto"));
        busy_progress::tick();
        EXPECT_FALSE(quick.windowShown());
    }
    EXPECT_EQ(shownWindow(), nullptr);

    // A zero delay makes the first tick inside a scope show the window. The delay is set back to
    // 600 ms at the end.
    busy_progress::setDelayMs(0);
    {
        busy_progress::Scope outer(QStringLiteral("Importando A.TXT"));
        {
            busy_progress::Scope inner(QStringLiteral("Importando B.TXT"));
            busy_progress::tick();
            EXPECT_TRUE(inner.windowShown());
            EXPECT_FALSE(outer.windowShown());
            ASSERT_NE(shownWindow(), nullptr);
            EXPECT_EQ(shownWindow()->labelText(), "Importando B.TXT");
        }
        EXPECT_EQ(shownWindow(), nullptr);
        busy_progress::tick();
        EXPECT_TRUE(outer.windowShown());
    }
    EXPECT_EQ(shownWindow(), nullptr);
    busy_progress::setDelayMs(600);
}
