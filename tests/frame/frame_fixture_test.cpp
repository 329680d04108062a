// The frame fixture watches a test's windows: one that waits with no step of the test left to run
// in it is reported and closed, so that a failed check never leaves a test waiting for ever, and
// a step that takes its time in its own panel is left alone.
#include "frame/panel.h"
#include "runtime/dialogs/messages.h"
#include "support/frame_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class Outer : public PlainPanel<Outer>
{
public:
    Outer()
        : PlainPanel(QStringLiteral("WTESTOUTER"), Menu::None, true)
    { }
};

class Inner : public PlainPanel<Inner>
{
public:
    Inner()
        : PlainPanel(QStringLiteral("WTESTINNER"), Menu::None, true)
    { }
};

// Asks before it closes and stays on No, the scripted default.
class Asking : public PlainPanel<Asking>
{
public:
    Asking()
        : PlainPanel(QStringLiteral("WTESTASKING"), Menu::None, true)
    { }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (isOpenPanel() && !messages::askYesNo(QStringLiteral("Descarta los cambios?"))) {
            event->ignore();
            return;
        }
        PlainPanel::closeEvent(event);
    }
};

// Longer than the fixture lets a window wait with no step to run in it.
constexpr int LongerThanTheWatchWaits = 3500;

struct LeftCase
{
    const char *name;
    std::function<void()> run; // returns once what it opened is closed
    const char *reported;
};

void PrintTo(const LeftCase &c, std::ostream *os)
{
    *os << c.name;
}

class LeftWaiting : public ::testing::TestWithParam<LeftCase>
{
};

TEST_P(LeftWaiting, IsReportedOnceAndClosed)
{
    FrameFixture frame;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter catching(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        GetParam().run();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr(GetParam().reported));
    EXPECT_EQ(Panel::openedInstance<Outer>(), nullptr);
    EXPECT_EQ(Panel::openedInstance<Inner>(), nullptr);
    EXPECT_EQ(Panel::openedInstance<Asking>(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftWaiting,
    ::testing::Values(
        LeftCase { "aPanelNoStepExpects", [] { Outer::QVObjDsp(); },
            "WTESTOUTER was left waiting with no step of the test to run in it; closed" },
        // The step takes its time in its panel, untouched, then opens one nobody expects; once
        // that is closed the step goes on and closes its own.
        LeftCase { "aPanelAStepOpensUnexpected",
            [] {
                FrameFixture::whenOpen<Outer>([](Outer &outer) {
                    QTest::qWait(LongerThanTheWatchWaits);
                    outer.callPanel([] { Inner::QVObjDsp(); });
                    outer.closePanel();
                });
                Outer::QVObjDsp();
            },
            "WTESTINNER was left waiting with no step of the test to run in it; closed" },
        LeftCase { "aPanelThatRefusedToCloseOnTheScriptedAnswer",
            [] {
                FrameFixture::whenOpen<Asking>([](Asking &asking) { asking.closePanel(); });
                Asking::QVObjDsp();
            },
            "WTESTASKING was left waiting with no step of the test to run in it; closed, asking: "
            "Descarta los cambios?" },
        LeftCase { "aDialogAStepOpens",
            [] {
                FrameFixture::whenOpen<Outer>([](Outer &outer) {
                    QDialog dialog(&outer);
                    dialog.setWindowTitle(QStringLiteral("Calculadora"));
                    dialog.exec();
                    outer.closePanel();
                });
                Outer::QVObjDsp();
            },
            "QDialog \"Calculadora\" was left waiting with no step of the test to run in it; "
            "closed" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
