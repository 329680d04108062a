/*
 * Implements the base class of every panel. A panel opens in two steps, beginOpen and then
 * finishOpen; closing runs closePanel, closeEvent and unload in that order, and a caller may block
 * in waitUntilClosed until unload quits its loop. The m_actions list drives the panel's buttons,
 * its menu entries and their enabled state; every handler runs through guarded, which uses
 * EventRunning and ExitRequested so a close asked for during an event happens afterwards through
 * checkExit. activate rebuilds the shared menu and toolbar for the panel's Menu variant. A modal
 * panel disables its caller's window and enables it again on unload.
 */
#include "frame/panel.h"

#include "frame/bmnubar_mod.h"
#include "frame/bqvm_mod.h"
#include "frame/mainform.h"
#include "frame/picture_box.h"
#include "frame/qv_disp_mod.h"
#include "frame/qvmenubar.h"
#include "frame/qvtoolbar.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

Panel::Panel(const QString &name, Menu menu, bool modal, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_menu(menu)
    , m_modal(modal)
{
    setObjectName(name);
    setWindowIcon(MainForm::programIcon());
}

void Panel::setBackground(const QString &file)
{
    // Created on the first call and reused after that; lowered so it stays behind the panel's
    // controls.
    if (!m_background)
        m_background = new PictureBox(QStringLiteral("bmp2"), this);
    m_background->setGeometry(rect());
    m_background->setPictureFile(file);
    m_background->lower();
    m_background->show();
}

void Panel::setButtonPicture(
    QAbstractButton *button, const QString &file, const QString &fallbackText)
{
    const QString path = qv_stdfu_mod::ResolveImagePath(file);
    QPixmap picture;
    // A picture that cannot be found or loaded falls back to the text; with no fallback text, the
    // button keeps the text it already had.
    if (!path.isEmpty() && picture.load(path)) {
        button->setIcon(picture);
        button->setIconSize(picture.size());
        if (!fallbackText.isEmpty())
            button->setText(QString());
    } else {
        button->setIcon(QIcon());
        if (!fallbackText.isEmpty())
            button->setText(fallbackText);
    }
}

namespace {

// The default menu's id of a row entry.
QString rowEntryId(Panel::RowEntry entry)
{
    return entry == Panel::RowEntry::Select ? QStringLiteral("Qv_select")
                                            : QStringLiteral("Qv_delrec");
}

} // namespace

QAbstractButton *Panel::addAction(const Action &action)
{
    // The lambda captures the entry's index, not a copy, so a click reads the entry as stored at
    // that moment; entries must keep their positions.
    m_actions << action;
    QAbstractButton *button = action.button;
    // An action without a button still counts for the menu; null comes back.
    if (!button)
        return nullptr;
    if (!action.picture.isEmpty())
        setButtonPicture(button, action.picture, action.text);
    else if (!action.text.isEmpty())
        button->setText(action.text);
    if (!action.toolTip.isEmpty())
        button->setToolTip(action.toolTip);
    const int index = int(m_actions.size()) - 1;
    connect(button, &QAbstractButton::clicked, this, [this, index] {
        const Action &a = m_actions[index];
        // An action that needs a row is ignored while no row is listed, even if its button is
        // enabled.
        if (!actionEnabled(a))
            return;
        // Dropped before guarded, so guarded's runPendingChecks finds none of them left to run.
        if (a.cancel)
            dropPendingChecks();
        // Lets guarded skip acceptsUserEvent for a cancel.
        m_cancelRunning = a.cancel;
        if (a.handler)
            guarded(a.handler);
        else
            guarded([this] { requestExit(); });
        m_cancelRunning = false;
    });
    return button;
}

QPushButton *Panel::addButton(const QString &objectName, Action action)
{
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    // No auto-default, so Enter presses the focused button through Panel::event rather than some
    // default button.
    button->setAutoDefault(false);
    action.button = button;
    addAction(action);
    return button;
}

Panel::Action Panel::cancelAction(const QString &toolTip)
{
    // Only these fields are set; the rest keep their default values.
    return { .picture = QStringLiteral(".\\Cancelar2.jpg"),
        .text = QStringLiteral("Cancelar"),
        .toolTip = toolTip,
        .cancel = true };
}

Panel::Action Panel::saveAction(std::function<void()> handler, const QString &toolTip)
{
    return { .handler = std::move(handler),
        .picture = QStringLiteral(".\\Grabar.jpg"),
        .text = QStringLiteral("Grabar"),
        .toolTip = toolTip,
        .accepts = true };
}

QList<Panel::Action> Panel::ownActions() const
{
    QList<Action> own;
    for (const Action &a : m_actions)
        if (!a.id.isEmpty())
            own << a;
    return own;
}

QList<Panel::Action> Panel::listedActions() const
{
    QList<Action> listed;
    // Default-menu panels leave out their row-entry actions: the default menu has its own Select
    // and Delete Record entries, which updateActions and runRowEntry drive.
    for (const Action &a : m_actions)
        if (!a.id.isEmpty() && (a.entry == RowEntry::None || m_menu != Menu::Default))
            listed << a;
    return listed;
}

bool Panel::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the focused button presses it in every panel; the button's own handler is
        // guarded like a click. A check box is no button to press: Space ticks it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QWidget *focus = QApplication::focusWidget();
            // Only a QPushButton or QToolButton counts; any other focused widget gives null.
            auto *button = qobject_cast<QPushButton *>(focus)
                ? static_cast<QAbstractButton *>(focus)
                : qobject_cast<QToolButton *>(focus);
            if (button && isAncestorOf(button) && button->isEnabled() && button->isVisible()) {
                button->click();
                event->accept();
                return true;
            }
        }
        // Esc is Cancel in every panel: it presses the cancel button unless an event is running.
        if (key->key() == Qt::Key_Escape
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            for (const Action &a : std::as_const(m_actions)) {
                // The first cancel action with a button; Esc is consumed here even when that
                // button is disabled or an event is running.
                if (a.cancel && a.button) {
                    if (!EventRunning && a.button->isEnabled())
                        a.button->click();
                    event->accept();
                    return true;
                }
            }
        }
    }
    return QWidget::event(event);
}

void Panel::resizeEvent(QResizeEvent *event)
{
    if (m_background)
        m_background->setGeometry(rect());
    QWidget::resizeEvent(event);
}

Panel::~Panel()
{
    // Clears the slot only while it still names this panel.
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

Panel *&Panel::slotFor(const char *typeName)
{
    // operator[] adds a null entry the first time a type name is asked for; the caller stores its
    // instance through the returned reference.
    static QHash<QByteArray, Panel *> instances;
    return instances[QByteArray(typeName)];
}

Qt::WindowFlags Panel::windowFlagsForFrame() const
{
    // Title bar only: CustomizeWindowHint with just WindowTitleHint leaves out the window's other
    // title-bar buttons.
    if (m_plainFrame)
        return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return Qt::SubWindow;
}

bool Panel::beginOpen()
{
    MainForm *main = MainForm::instance();
    if (!main)
        return false;
    m_opening = true;
    if (m_modal) {
        // The caller is the panel active at opening time. It is disabled unless it has this
        // panel's own name, in which case it is not kept as the caller.
        m_caller = main->activePanel();
        if (m_caller && m_caller->panelName() != m_name && m_caller->subWindow())
            m_caller->subWindow()->setEnabled(false);
        else if (m_caller && m_caller->panelName() == m_name)
            m_caller = nullptr;
    }
    // Loading stays true through initAll and loadForm and is cleared in finishOpen.
    Loading = true;
    PromptOpen = false;
    initAll();
    loadForm();
    // Matched by the AppRefCount(-1) in unload.
    QV_DISP_MOD::AppRefCount(+1);
    m_loaded = true;
    return true;
}

void Panel::finishOpen()
{
    MainForm *main = MainForm::instance();
    Loading = false;
    // Saves the outgoing panel's menu state before the new window takes the front.
    FrameMenuBar().SaveStatus(FrameMenuBar().CurrentForm);
    m_subWindow = main->addPanel(this);
    m_subWindow->show();
    main->mdiArea()->setActiveSubWindow(m_subWindow);
    // Offscreen and before the window system answers, activation may not have come yet.
    if (FrameMenuBar().CurrentForm != m_name)
        activate();
    acceptAfterLastField();
    startPanel();
    updateActions();
    m_opening = false;
    // A panel that asked to close during its start closes now, its caller enabled again.
    Opened = true;
    if (ExitRequested)
        closePanel();
}

void Panel::acceptAfterLastField()
{
    // Whatever order the controls were made in, Tab from the last field goes to the button that
    // takes the entry, so that Enter there takes it rather than closing the panel.
    const auto accepting = std::find_if(m_actions.cbegin(), m_actions.cend(),
        [](const Action &a) { return a.accepts && a.button; });
    if (accepting == m_actions.cend())
        return;
    QWidget *lastField = nullptr;
    // Walks the whole focus chain once; the last descendant that takes Tab and is no push or tool
    // button becomes lastField.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const bool button = qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w);
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !button)
            lastField = w;
    }
    if (lastField)
        setTabOrder(lastField, accepting->button);
}

void Panel::waitUntilClosed()
{
    // Returns at once when the panel never opened; otherwise unload quits this loop.
    if (!m_loaded)
        return;
    QEventLoop loop;
    m_wait = &loop;
    loop.exec();
    m_wait = nullptr;
}

void Panel::disposeAfterWait()
{
    // Deleting the subwindow takes the panel with it. Modal panels are deleted here rather than in
    // unload, after the waiting caller has resumed.
    if (m_subWindow)
        m_subWindow->deleteLater();
    else
        deleteLater();
}

void Panel::activate()
{
    if (!m_loaded)
        return;
    QVMenuBar &menu = FrameMenuBar();
    // A message box taking the focus and giving it back re-activates the same panel: its menu
    // is already in place and must not be reloaded.
    if (menu.CurrentForm == m_name && !m_opening)
        return;
    MainForm *main = MainForm::instance();
    // Saves the state of the menu that was shown, under its own panel's name.
    menu.SaveStatus(menu.CurrentForm);
    if (m_menu == Menu::None) {
        // A name of spaces only counts as no menu.
        if (!CurrentMenuName.trimmed().isEmpty()) {
            menu.ClearMenu(false);
            CurrentMenuName.clear();
        }
        if (!CurrentToolbarName.isEmpty()) {
            FrameToolBar().ClearToolBar();
            CurrentToolbarName.clear();
        }
        // The menu bar stays, empty, so that the windows below it keep their place; the
        // toolbar is hidden until the user shows it again from a panel with a menu.
        main->toolBar()->hide();
        // The exit menu is built only when no other open panel has a menu to offer.
        if (!otherPanelHasMenu())
            BQVM_MOD::BuildExitMenu(menu, main);
        menu.CurrentForm = m_name;
    } else {
        const QList<Action> own = listedActions();
        if (m_menu == Menu::Default)
            BQVM_MOD::BuildDefaultMenu(menu, main, int(own.size()));
        else
            BMNUBAR_MOD::BuildAppMenu(menu, main, int(own.size()));
        menu.ClearOptions();
        // Zero or less when the built menu has no "Qv_actions" popup; the own actions are then not
        // listed.
        const int level = menu.GetLevel(QStringLiteral("Qv_actions"));
        if (level > 0)
            for (int k = 0; k < own.size(); ++k)
                menu.AddMnu(level, menu.itemTotal() + k + 1, own[k].caption, own[k].id, false, true,
                    true, false, false);
        menu.CurrentForm = m_name;
        menu.EventsForm = this;
        menu.UserForm = this;
        // Restores the saved enabled and checked marks; updateActions then resets the ones that
        // depend on a row.
        menu.LoadStatus(m_name);
        // What may run now, not what could when the panel was last left.
        updateActions();
        // The bars are the window's, not the panel's: their marks follow them, not the panel.
        main->showBarChecks();
        // Updates are off while the toolbar is rebuilt, so the window is not repainted half-built.
        main->setUpdatesEnabled(false);
        if (m_menu == Menu::Default)
            BQVM_MOD::BuildDefaultToolbar(FrameToolBar(), main->toolBar());
        else
            BMNUBAR_MOD::BuildAppToolbar(FrameToolBar(), main->toolBar());
        main->setUpdatesEnabled(true);
    }
    main->clearStatusTexts();
    activated();
    // Runs last, so an exit asked for in activated closes the panel now.
    checkExit();
}

bool Panel::otherPanelHasMenu() const
{
    const QList<Panel *> open = MainForm::instance()->panels();
    return std::any_of(open.begin(), open.end(), [this](const Panel *p) {
        return p != this && p->isOpenPanel() && p->menuVariant() != Menu::None;
    });
}

bool Panel::actionEnabled(const Action &action) const
{
    // True for any action that needs no row.
    return !action.needsRow || listsRow();
}

void Panel::updateActions()
{
    const bool menuShown = MainForm::instance() && FrameMenuBar().CurrentForm == m_name;
    for (const Action &a : std::as_const(m_actions)) {
        if (!a.needsRow)
            continue;
        const bool enabled = actionEnabled(a);
        if (a.button)
            a.button->setEnabled(enabled && !m_withheld.contains(a.button));
        // Menu entries change only while this panel's menu is the one shown.
        if (menuShown && !a.id.isEmpty())
            FrameMenuBar().Enable(a.id, enabled);
    }
    if (!menuShown || m_menu != Menu::Default)
        return;
    // The row entries are shared by every panel of the default menu: each panel sets them, as
    // its own action may run now, or as whether it does them itself.
    for (const RowEntry entry : { RowEntry::Select, RowEntry::DeleteRecord }) {
        const auto a = std::find_if(m_actions.cbegin(), m_actions.cend(),
            [entry](const Action &action) { return action.entry == entry; });
        FrameMenuBar().Enable(
            rowEntryId(entry), a == m_actions.cend() ? doesRowEntry(entry) : actionEnabled(*a));
    }
}

bool Panel::runRowEntry(RowEntry entry)
{
    for (const Action &a : std::as_const(m_actions)) {
        if (a.entry != entry)
            continue;
        if (actionEnabled(a) && a.handler)
            guarded(a.handler);
        // True whenever the panel has an action for the entry, even one that is disabled or has no
        // handler.
        return true;
    }
    return false;
}

void Panel::offerButton(QAbstractButton *button, bool offered)
{
    // Removed first so a button is never in the list twice.
    m_withheld.removeAll(button);
    if (!offered)
        m_withheld << button;
    for (const Action &a : std::as_const(m_actions))
        if (a.button == button)
            button->setEnabled(offered && actionEnabled(a));
}

void Panel::QVDspMnu(const QString &id)
{
    for (const Action &a : ownActions()) {
        if (a.id == id) {
            // A disabled own action does nothing but give a pending exit its chance.
            if (!actionEnabled(a))
                checkExit();
            else if (a.handler)
                guarded(a.handler);
            else
                checkExit();
            return;
        }
    }
    // Ids the panel does not own go to the standard actions or to the application menu, by the
    // panel's menu variant.
    if (m_menu == Menu::Default)
        BQVM_MOD::RunStandardAction(MainForm::instance(), id);
    else
        BMNUBAR_MOD::AppMenuAction(this, FrameMenuBar(), id);
    checkExit();
}

void Panel::QVMoveMnu(int index)
{
    // Only index 7, "Qv_confirm", does anything here.
    if (index == 7)
        enterAction();
}

void Panel::guarded(const std::function<void()> &action)
{
    // Blocked while another event runs or while pending checks fail; every action but a cancel
    // also needs acceptsUserEvent.
    if (EventRunning || !runPendingChecks())
        return;
    if (!m_cancelRunning && !acceptsUserEvent())
        return;
    EventRunning = true;
    action();
    EventRunning = false;
    // A close asked for during the action happens now, after EventRunning is cleared.
    checkExit();
}

void Panel::checkExit()
{
    if (ExitRequested && m_loaded && !m_opening)
        closePanel();
}

void Panel::callPanel(const std::function<void()> &call)
{
    // Saves and restores Working, so nested calls leave the outer value in place; closeEvent
    // refuses to close while it is set.
    const bool was = Working;
    Working = true;
    call();
    Working = was;
}

bool Panel::closePanel()
{
    if (!m_loaded)
        return true;
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
    // True once unload has run; false when closeEvent refused.
    return !m_loaded;
}

void Panel::closeEvent(QCloseEvent *event)
{
    if (!m_loaded) {
        event->accept();
        return;
    }
    MainForm *main = MainForm::instance();
    if (main && main->closingAll()) {
        // When the whole window is closing, busy flags no longer hold a panel open.
        Working = false;
        EventRunning = false;
    }
    if (!Opened || Working) {
        // A refused close also drops the exit request, so checkExit does not try again.
        ExitRequested = false;
        event->ignore();
        return;
    }
    ExitRequested = true;
    event->accept();
    unload();
}

void Panel::unload()
{
    // The flags are cleared first, so closePanel and checkExit reached from unloadPanel do
    // nothing.
    Opened = false;
    m_loaded = false;
    MainForm *main = MainForm::instance();
    if (main)
        main->clearStatusTexts();
    unloadPanel();
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
    if (m_modal && m_caller) {
        // Enables the caller's window again, brings it to the front and gives it the focus.
        if (QMdiSubWindow *w = m_caller->subWindow()) {
            w->setEnabled(true);
            if (main)
                main->mdiArea()->setActiveSubWindow(w);
            m_caller->setFocus();
        }
        m_caller = nullptr;
    }
    // Saves this panel's menu state and clears CurrentForm, so the next activation rebuilds the
    // menu.
    if (main && FrameMenuBar().CurrentForm == m_name) {
        FrameMenuBar().SaveStatus(m_name);
        FrameMenuBar().CurrentForm.clear();
    }
    // Lets a caller blocked in waitUntilClosed carry on.
    if (m_wait)
        m_wait->quit();
    emit panelUnloaded();
    // Modal panels are left alive here for disposeAfterWait.
    if (!m_modal) {
        if (m_subWindow)
            m_subWindow->deleteLater();
        else
            deleteLater();
    }
    QV_DISP_MOD::AppRefCount(-1);
}
