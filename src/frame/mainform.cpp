/*
 * Implements the main window. The constructor records the single instance, builds the MDI area, a
 * hidden toolbar and a three-label status bar, and connects the menu, toolbar and MDI signals to
 * runAction and panelActivated. On each activation the panel rebuilds the shared menu, the
 * stacking of child windows is restored and the focus kept inside the active panel. Closing the
 * window first asks about unsaved entries, then closes the panels newest first, and stops if any
 * refuses. CurrentMenuName and CurrentToolbarName are shared with the menu and toolbar builders.
 */
#include "frame/mainform.h"

#include "frame/bqvm_mod.h"
#include "frame/panel.h"
#include "frame/qvmenubar.h"
#include "frame/qvtoolbar.h"
#include "runtime/dialogs/messages.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

// Names of the menu and toolbar now built on the frame; the builders pass them to startBuild and a
// panel without a menu clears them.
QString CurrentMenuName;
QString CurrentToolbarName;

namespace {
// Set by the constructor; the destructor clears it only while it still points to that window.
MainForm *g_main = nullptr;
const QString DiscardQuestion = QStringLiteral("¿Está seguro de Salir sin Grabar?");
} // namespace

MainForm *MainForm::instance()
{
    return g_main;
}

QIcon MainForm::programIcon()
{
    return qv_stdfu_mod::ProgramIcon();
}

// Dereferences the instance unchecked: callable only while the main window exists.
QVMenuBar &FrameMenuBar()
{
    return g_main->menuBarObject();
}

QVToolBar &FrameToolBar()
{
    return g_main->toolBarObject();
}

MainForm::MainForm(QWidget *parent)
    : QMainWindow(parent)
{
    g_main = this;
    CurrentMenuName.clear();
    CurrentToolbarName.clear();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("KOLVA * KOLVA *"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // The dark palette brush fills the area behind the panels.
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // A panel that closes gives the front back to the panel that was active before it.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdi);

    m_toolBar = new QToolBar(QStringLiteral("Barra de Botones"), this);
    m_toolBar->setObjectName(QStringLiteral("qvtbr"));
    m_toolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Starts hidden; the "Qv_toolbar" action shows it.
    m_toolBar->hide();

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("QvStatusBar"));
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setObjectName(QStringLiteral("QvStatusPanel%1").arg(i + 1));
        // Stretch 2, 1, 1: the first label takes half of the bar's spare width, the other two a
        // quarter each.
        bar->addWidget(m_status[i], i == 0 ? 2 : 1);
    }
    setStatusBar(bar);

    // Must come after the toolbar exists, since it reads the toolbar's icon size.
    keepBarHeights();

    m_menu = new QVMenuBar(this);
    m_tools = new QVToolBar(this);
    connect(m_menu, &QVMenuBar::actionTriggered, this, &MainForm::runAction);
    connect(m_toolBar, &QToolBar::visibilityChanged, this, &MainForm::showBarChecks);
    connect(m_tools, &QVToolBar::actionTriggered, this, &MainForm::runAction);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainForm::panelActivated);
}

void MainForm::keepBarHeights()
{
    // A panel without a menu empties the bars rather than hiding them, and an empty bar keeps
    // the height it has with entries: the child windows do not jump as panels take turns.
    QMenuBar probeMenu;
    // A probe with one popup gives the height of a menu bar with entries; the probe itself is
    // destroyed on return.
    probeMenu.addMenu(QStringLiteral("&Archivo"));
    menuBar()->setMinimumHeight(probeMenu.sizeHint().height());
    QToolBar probeTools;
    probeTools.setIconSize(m_toolBar->iconSize());
    // A transparent 16x16 picture gives the probe button the toolbar's icon height without showing
    // anything.
    QPixmap icon(m_toolBar->iconSize());
    icon.fill(Qt::transparent);
    probeTools.addAction(QIcon(icon), QString());
    m_toolBar->setMinimumHeight(probeTools.sizeHint().height());
}

MainForm::~MainForm()
{
    if (g_main == this)
        g_main = nullptr;
}

QMdiSubWindow *MainForm::addPanel(Panel *panel)
{
    QMdiSubWindow *w = m_mdi->addSubWindow(panel, panel->windowFlagsForFrame());
    // Closing the subwindow only hides it; Panel::unload or disposeAfterWait deletes it later.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(panel->windowTitle());
    w->setWindowIcon(programIcon());
    w->installEventFilter(this);
    w->adjustSize();
    // Centred in the client area, kept inside it.
    const QSize area = m_mdi->viewport()->size();
    const QSize size = w->size();
    w->move(std::max(0, (area.width() - size.width()) / 2),
        std::max(0, (area.height() - size.height()) / 2));
    return w;
}

Panel *MainForm::activePanel() const
{
    QMdiSubWindow *w = m_mdi->currentSubWindow();
    // Null also when the current subwindow holds a widget that is not a Panel.
    return w ? qobject_cast<Panel *>(w->widget()) : nullptr;
}

QList<Panel *> MainForm::panels() const
{
    QList<Panel *> out;
    // Creation order; widgets that are not panels are skipped.
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto *p = qobject_cast<Panel *>(w->widget()))
            out << p;
    return out;
}

void MainForm::setStatusText(int panel, const QString &text)
{
    // Status panels are numbered 1 to 3; other numbers are ignored here and give an empty text in
    // statusText.
    if (panel >= 1 && panel <= 3)
        m_status[panel - 1]->setText(text);
}

QString MainForm::statusText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_status[panel - 1]->text() : QString();
}

void MainForm::clearStatusTexts()
{
    for (QLabel *l : m_status)
        l->clear();
}

void MainForm::showBarChecks()
{
    m_menu->Check(QStringLiteral("Qv_toolbar"), m_toolBar->isVisibleTo(this));
    m_menu->Check(QStringLiteral("Qv_statusbar"), statusBar()->isVisibleTo(this));
}

void MainForm::runAction(const QString &id)
{
    // Only the first two letters are compared, upper-cased: "Qv_copy", "QVx" and "qv1" all go to
    // the standard actions.
    if (id.left(2).toUpper() == QLatin1String("QV")) {
        BQVM_MOD::RunStandardAction(this, id);
        return;
    }
    Panel *p = activePanel();
    if (!p)
        return;
    // An active panel that cannot handle its own menu ids reports the action as unavailable.
    if (!p->hasMenuHandler()) {
        messages::unavailable();
        return;
    }
    p->QVDspMnu(id);
}

void MainForm::panelActivated(QMdiSubWindow *window)
{
    // Null when no subwindow is left active.
    if (!window)
        return;
    // The panel builds its menu first, so the restacking and focus below work on the panel already
    // in place.
    if (auto *p = qobject_cast<Panel *>(window->widget()))
        p->activate();
    keepStacking();
    keepFocusInActivePanel();
}

void MainForm::keepFocusInActivePanel()
{
    QMdiSubWindow *window = m_mdi->currentSubWindow();
    auto *panel = window ? qobject_cast<Panel *>(window->widget()) : nullptr;
    // A disabled window, such as the caller of a modal panel, gets no focus.
    if (!panel || !window->isEnabled() || !window->isVisible())
        return;
    const auto usable = [](const QWidget *w) { return w && w->isVisible() && w->isEnabled(); };
    QWidget *focus = focusWidget();
    // Focus already inside the active window stays where it is.
    if (usable(focus) && (focus == window || window->isAncestorOf(focus)))
        return;
    QWidget *target = panel->focusWidget();
    // The panel's last focus widget is tried first, then its first usable descendant that takes
    // Tab focus, and the panel itself when none does.
    if (!usable(target)) {
        target = panel;
        for (QWidget *w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain())
            if (panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && usable(w)) {
                target = w;
                break;
            }
    }
    target->setFocus(Qt::ActiveWindowFocusReason);
}

bool MainForm::event(QEvent *event)
{
    // Sent before the window gives the focus back to the widget that had it last.
    if (event->type() == QEvent::WindowActivate)
        keepFocusInActivePanel();
    return QMainWindow::event(event);
}

void MainForm::keepStacking()
{
    // raise and lower send ZOrderChange, which eventFilter turns into another call; this flag
    // stops the recursion.
    if (m_stacking)
        return;
    m_stacking = true;
    const QList<Panel *> open = panels();
    for (Panel *p : open)
        if (p->staysBelowOthers() && p->subWindow())
            p->subWindow()->lower();
    // Callers open before the panels they call: going in the order of opening, a panel raised
    // above its caller is then itself below the panels it called, which follow.
    for (Panel *p : open) {
        Panel *caller = p->callerPanel();
        if (!caller || !p->subWindow() || !caller->subWindow())
            continue;
        // Read again for each panel, since the raises before change it. A lower index in
        // StackingOrder is further down, so a panel below its caller is raised.
        const QList<QMdiSubWindow *> stack = m_mdi->subWindowList(QMdiArea::StackingOrder);
        if (stack.indexOf(p->subWindow()) < stack.indexOf(caller->subWindow()))
            p->subWindow()->raise();
    }
    m_stacking = false;
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a panel raises it: one that may not lie there goes back at once.
    if (event->type() == QEvent::ZOrderChange && qobject_cast<QMdiSubWindow *>(watched))
        keepStacking();
    return QMainWindow::eventFilter(watched, event);
}

bool MainForm::mayDiscardUnsaved()
{
    const QList<Panel *> open = panels();
    // Newest first, and only the first panel with unsaved entries is asked: a yes lets the window
    // close without asking about the others.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        Panel *p = *it;
        if (!p->isOpenPanel() || !p->hasUnsavedChanges())
            continue;
        if (QMdiSubWindow *w = p->subWindow())
            m_mdi->setActiveSubWindow(w);
        if (messages::askYesNo(DiscardQuestion))
            return true;
        // Back to the form, to the field the user was in.
        if (QWidget *field = p->focusWidget())
            field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void MainForm::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardUnsaved()) {
        event->ignore();
        return;
    }
    // Panel::closeEvent reads this to clear its busy flags, so a panel still running an event can
    // close with the window.
    m_closingAll = true;
    // The most recent first: a modal panel closes before the panel that waits for it.
    QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (int i = int(windows.size()) - 1; i >= 0; --i) {
        QMdiSubWindow *w = windows[i];
        auto *p = qobject_cast<Panel *>(w->widget());
        // One panel refusing stops the whole close and clears the flag again.
        if (p && p->isOpenPanel() && !p->closePanel()) {
            m_closingAll = false;
            event->ignore();
            return;
        }
    }
    m_closingAll = false;
    event->accept();
}

int MainForm::dockForDrop(int x, int y, int width, int height)
{
    // Zones of 2000 twips: with height 6000, y 100 gives 1 and y 4500 gives 2; the top test wins
    // when both zones overlap.
    constexpr int zone = 2000;
    if (y < zone)
        return 1;
    if (y + zone > height)
        return 2;
    if (x < zone)
        return 3;
    if (x + zone > width)
        return 4;
    return 0;
}
