// A main window for panel tests: the program's end is recorded instead of ending the process,
// and messages are scripted. While a test runs, a window that waits with no step of the test left
// to run in it (a panel opened where none was expected, one the steps could not close) is a
// failure: it is reported and closed, so that the test ends instead of waiting for ever.
#pragma once

#include "frame/mainform.h"
#include "frame/panel.h"
#include "frame/transactionform.h"
#include "support/scripted_messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

// The transaction-form mode of its code ("INS", "UPD", "DLT", "DSP").
inline TransactionForm::Mode modeOf(const QString &code)
{
    for (auto m : { TransactionForm::Mode::Insert, TransactionForm::Mode::Update,
             TransactionForm::Mode::Delete })
        if (TransactionForm::modeCode(m) == code)
            return m;
    return TransactionForm::Mode::Display;
}

class FrameFixture
{
public:
    FrameFixture();
    ~FrameFixture();

    MainForm &main() { return *m_main; }
    ScriptedMessages &messages() { return m_messages; }
    int programEnds() const { return m_ends; }

    // Runs the action once the next event loop (a modal panel's wait) is running.
    static void later(std::function<void()> action, int ms = 0);
    static void settle() { QCoreApplication::processEvents(); }
    // Runs the step once a panel of type T is open (inside its modal wait, for instance).
    template <class T> static void whenOpen(std::function<void(T &)> step, int triesLeft = 300)
    {
        whenOpenWaiting<T>(std::move(step), triesLeft, std::make_shared<WaitingStep>());
    }

    // Runs the steps once the modal panel T is open (inside its wait); a panel T the steps leave
    // open is closed after them, and every panel still open after a few seconds is closed, so
    // that a failed expectation cannot leave the test waiting for ever. Call it before opening.
    template <class T> static void whileOpen(std::function<void(T &)> steps)
    {
        whenOpen<T>([steps](T &panel) {
            QTimer::singleShot(5000, &panel, [] { closeOpenPanels(); });
            steps(panel);
            if (T *left = Panel::openedInstance<T>())
                left->closePanel();
        });
    }
    // Closes the open panels, the last opened first.
    static void closeOpenPanels();

private:
    // A step scheduled and not run yet: while one waits, no window is taken as left waiting (it
    // may be the one the step is for).
    class WaitingStep
    {
    public:
        WaitingStep();
        ~WaitingStep();
        WaitingStep(const WaitingStep &) = delete;
        WaitingStep &operator=(const WaitingStep &) = delete;
        // The step runs now: it no longer waits.
        void runs();

    private:
        bool m_waiting = true;
    };

    template <class T>
    static void whenOpenWaiting(
        std::function<void(T &)> step, int triesLeft, std::shared_ptr<WaitingStep> waiting)
    {
        QTimer::singleShot(10, stepsContext(), [step, triesLeft, waiting] {
            if (T *p = Panel::openedInstance<T>()) {
                waiting->runs();
                runStep([&step, p] { step(*p); });
            } else if (triesLeft > 0) {
                whenOpenWaiting<T>(step, triesLeft - 1, waiting);
            }
        });
    }
    // Runs a step, noting the windows that wait as it starts: one it opens that then waits with
    // no step of its own is left waiting.
    static void runStep(const std::function<void()> &step);
    // Every tick while a test runs: a window that has waited too long with no step left to run
    // in it is reported and closed, the last opened first.
    void watchWaitingWindows();

    // What the pending steps hang on: the fixture's own object while it lives, so that a step
    // left waiting by a failed test (its panel never opened) goes with that test and never runs
    // in the next one, on what the ended test left behind.
    static QObject *stepsContext();

    std::unique_ptr<QObject> m_steps;
    QTimer *m_watch = nullptr;
    QElapsedTimer m_leftWaiting;
    QList<QPointer<QWidget>> m_reportedLeft;
    QObject *m_outerSteps = nullptr;
    ScriptedMessages m_messages;
    std::unique_ptr<MainForm> m_main;
    int m_ends = 0;
};
