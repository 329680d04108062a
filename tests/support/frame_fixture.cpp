#include "support/frame_fixture.h"

#include "frame/qv_disp_mod.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {
QObject *g_steps = nullptr;
} // namespace

QObject *FrameFixture::stepsContext()
{
    return g_steps ? g_steps : QCoreApplication::instance();
}

FrameFixture::FrameFixture()
    : m_steps(std::make_unique<QObject>())
    , m_outerSteps(g_steps)
{
    g_steps = m_steps.get();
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
    QTimer::singleShot(ms, stepsContext(), std::move(action));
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
