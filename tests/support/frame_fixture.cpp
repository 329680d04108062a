#include "support/frame_fixture.h"

#include "frame/qv_disp_mod.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QObject *g_steps = nullptr;
// Steps scheduled and not run yet.
int g_waitingSteps = 0;
// For each step running, the innermost last: the windows that waited as it started.
QList<QList<QPointer<QWidget>>> g_running;

// Longer than any test's own timer that closes what its steps leave open, so that only a window
// nothing else would close is taken as left waiting.
constexpr int LeftWaitingMs = 3000;
constexpr int WatchEveryMs = 100;

// The windows that wait now, as they opened: the modal panels, then a modal dialog above them.
QList<QWidget *> waitingWindows()
{
    QList<QWidget *> out;
    if (MainForm *main = MainForm::instance())
        for (Panel *p : main->panels())
            if (p->isOpenPanel() && p->isModalPanel())
                out << p;
    if (QWidget *modal = QApplication::activeModalWidget())
        out << modal;
    return out;
}

QString windowName(const QWidget *w)
{
    if (const auto *panel = qobject_cast<const Panel *>(w))
        return panel->panelName();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}

// While a left window is closed, what it asks takes the answer that lets it go, and is noted.
class LettingGo : public messages::MessageService
{
public:
    LettingGo()
        : m_previous(&messages::service())
    {
        messages::install(this);
    }
    ~LettingGo() override { messages::install(m_previous); }
    LettingGo(const LettingGo &) = delete;
    LettingGo &operator=(const LettingGo &) = delete;

    messages::Answer show(const messages::Message &m) override
    {
        asked << m.text;
        switch (m.buttons) {
        case messages::Buttons::Ok:
        case messages::Buttons::OkCancel:
            return messages::Answer::Ok;
        case messages::Buttons::YesNo:
            return messages::Answer::Yes;
        case messages::Buttons::YesNoCancel:
            return messages::Answer::No;
        case messages::Buttons::RetryCancel:
            return messages::Answer::Cancel;
        case messages::Buttons::AbortRetryIgnore:
            return messages::Answer::Abort;
        }
        return m.defaultAnswer;
    }
    void beep() override { }

    QStringList asked;

private:
    messages::MessageService *m_previous;
};

// Closes a window the test left waiting, whatever it would ask first; false when it stays.
bool closeLeftWindow(QWidget *w, QStringList *asked)
{
    LettingGo letGo;
    if (auto *panel = qobject_cast<Panel *>(w)) {
        // Nothing of it runs any more: a mark left by a step that never returned would refuse.
        panel->Working = false;
        panel->EventRunning = false;
        panel->requestExit();
        panel->closePanel();
    } else if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->reject();
    } else {
        w->close();
    }
    *asked = letGo.asked;
    return !waitingWindows().contains(w);
}

} // namespace

FrameFixture::WaitingStep::WaitingStep()
{
    ++g_waitingSteps;
}

FrameFixture::WaitingStep::~WaitingStep()
{
    runs();
}

void FrameFixture::WaitingStep::runs()
{
    if (m_waiting)
        --g_waitingSteps;
    m_waiting = false;
}

void FrameFixture::runStep(const std::function<void()> &step)
{
    QList<QPointer<QWidget>> open;
    for (QWidget *w : waitingWindows())
        open << w;
    g_running << open;
    step();
    g_running.removeLast();
}

void FrameFixture::watchWaitingWindows()
{
    QList<QWidget *> left;
    for (QWidget *w : waitingWindows())
        if (g_running.isEmpty() || !g_running.last().contains(w))
            left << w;
    if (left.isEmpty() || g_waitingSteps > 0
        || !::testing::UnitTest::GetInstance()->current_test_info()) {
        m_leftWaiting.invalidate();
        return;
    }
    if (!m_leftWaiting.isValid())
        m_leftWaiting.start();
    if (m_leftWaiting.elapsed() < LeftWaitingMs)
        return;
    // The last opened is the innermost wait: it goes first, the others on the next ticks.
    QWidget *last = left.last();
    const QString name = windowName(last);
    QStringList asked;
    const bool closed = closeLeftWindow(last, &asked);
    // One that refuses is tried again on every tick, and reported once.
    if (!closed && m_reportedLeft.contains(last))
        return;
    m_reportedLeft << last;
    ADD_FAILURE() << name.toStdString()
                  << " was left waiting with no step of the test to run in it; "
                  << (closed ? "closed" : "it refused to close")
                  << (asked.isEmpty()
                             ? std::string()
                             : ", asking: " + asked.join(QStringLiteral(" / ")).toStdString());
}

QObject *FrameFixture::stepsContext()
{
    return g_steps ? g_steps : QCoreApplication::instance();
}

FrameFixture::FrameFixture()
    : m_steps(std::make_unique<QObject>())
    , m_outerSteps(g_steps)
{
    g_steps = m_steps.get();
    m_watch = new QTimer(m_steps.get());
    QObject::connect(m_watch, &QTimer::timeout, m_watch, [this] { watchWaitingWindows(); });
    m_watch->start(WatchEveryMs);
    QV_DISP_MOD::setProgramEnd([this] { ++m_ends; });
    m_main = std::make_unique<MainForm>();
    m_main->resize(1000, 700);
    m_main->show();
}

FrameFixture::~FrameFixture()
{
    // The test is over: the steps still waiting go before anything else can run them.
    g_steps = m_outerSteps;
    m_steps.reset();
    m_main->close();
    for (QMdiSubWindow *w : m_main->mdiArea()->subWindowList())
        delete w;
    m_main.reset();
    QV_DISP_MOD::setProgramEnd({});
    QCoreApplication::processEvents();
}

void FrameFixture::later(std::function<void()> action, int ms)
{
    auto waiting = std::make_shared<WaitingStep>();
    QTimer::singleShot(ms, stepsContext(), [action = std::move(action), waiting] {
        waiting->runs();
        runStep(action);
    });
}

void FrameFixture::closeOpenPanels()
{
    MainForm *main = MainForm::instance();
    if (!main)
        return;
    QList<QMdiSubWindow *> windows = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (auto *panel = qobject_cast<Panel *>((*w)->widget())) {
            panel->requestExit();
            panel->checkExit();
        }
    }
}
