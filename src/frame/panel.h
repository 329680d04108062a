// Panel: the frame every window of the program in which the user works is built on. It opens
// the panel as a child of the main window (modeless, or modal with its caller disabled and
// waiting in a nested event loop), counts it among the open panels, hands the shared menu and
// toolbar over on activation, guards its events, and decides when it may close.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <typeinfo>

class PictureBox;
class QAbstractButton;
class QEventLoop;
class QPushButton;
#include <QMdiSubWindow>

class Panel : public QWidget
{
    Q_OBJECT
public:
    enum class Menu { None, Default, Application };
    // The entries of the default menu's "Acciones" that act on the listed row: "Seleccionar"
    // and "Eliminar Registro".
    enum class RowEntry { None, Select, DeleteRecord };
    // One user action of the panel: a menu entry, a button, or both. The frame connects the
    // button, gives it its picture and tool tip, runs the handler under the event guard and
    // dispatches the menu id to it.
    struct Action
    {
        QString caption = {}; // menu caption
        QString id = {}; // menu and toolbar id; empty: the action is not in the menu
        std::function<void()> handler = {};
        QAbstractButton *button = nullptr;
        QString picture = {}; // the button's image file
        QString text = {}; // the button's text when its picture is missing
        QString toolTip = {};
        bool cancel = false; // Esc presses it; without a handler it closes the panel
        bool accepts = false; // it takes what the fields hold: Tab from the last field comes here
        // It acts on the row the panel's list stands on: the frame enables its button and menu
        // entry only while the list shows a row, and never runs it otherwise.
        bool needsRow = false;
        // The default menu's entry that this action is: that entry runs it and is enabled as
        // it is, and the action is not listed a second time under its own caption.
        RowEntry entry = RowEntry::None;
    };

    Panel(const QString &name, Menu menu, bool modal, QWidget *parent = nullptr);
    ~Panel() override;

    QString panelName() const { return m_name; }
    Menu menuVariant() const { return m_menu; }
    bool isModalPanel() const { return m_modal; }
    Qt::WindowFlags windowFlagsForFrame() const;

    // State flags of every panel.
    bool Opened = false;
    bool Loading = false;
    bool EventRunning = false;
    bool ExitRequested = false;
    bool Working = false;
    bool PromptOpen = false;

    bool isOpenPanel() const { return m_loaded; }

    // Opens one instance of T: a panel already open (or opening) makes this return 0 at once.
    // copyIn sets the parameters after the panel's variables were initialised; copyOut reads
    // them back after a modal panel closed.
    template <class T>
    static int openInstance(
        const std::function<void(T &)> &copyIn, const std::function<void(T &)> &copyOut);
    template <class T> static T *openedInstance();

    // Menu and toolbar actions whose id does not begin with "QV" (QVDspMnu): the panel's own
    // actions first, then the standard actions in default-menu panels.
    bool hasMenuHandler() const { return m_menu != Menu::None; }
    // The actions with a menu id, in the order they were added.
    QList<Action> ownActions() const;
    // Those the menu lists under their own caption: not the ones a default-menu entry stands
    // for.
    QList<Action> listedActions() const;
    // Runs the action of a menu or toolbar id; an action that is disabled now does nothing.
    void QVDspMnu(const QString &id);
    // Whether the action may run now (a disabled one runs by no way: button, menu, key or id).
    bool actionEnabled(const Action &action) const;
    // Navigation actions of the standard set (0 previous … 7 confirm).
    virtual void QVMoveMnu(int index);
    // The Enter action.
    virtual void enterAction() { }

    // Runs a user-triggered handler under the event guard, then the closing check. A field check
    // still waiting runs first.
    void guarded(const std::function<void()> &action);
    // The closing check: unloads the panel when its exit was requested.
    void checkExit();
    void requestExit() { ExitRequested = true; }
    // Runs a call to another panel with the panel marked as working (it refuses to close).
    void callPanel(const std::function<void()> &call);

    // Asks the panel to close as the window's close button would; false when it refused.
    bool closePanel();
    // What the user entered and has not stored yet: closing the program asks before it goes.
    virtual bool hasUnsavedChanges() { return false; }
    // The activation steps: menu and toolbar hand-over, status texts emptied.
    void activate();
    QMdiSubWindow *subWindow() const { return m_subWindow; }
    // The panel that called this modal panel and waits for it (null for a modeless panel).
    Panel *callerPanel() const { return m_caller; }
    // The main panel lies under every other panel: activating it never covers them.
    bool staysBelowOthers() const { return m_staysBelow; }

    // A button's picture from the image folder. A file that is missing or unreadable leaves the
    // button without one; with a fallback text the button then says what it does instead.
    static void setButtonPicture(
        QAbstractButton *button, const QString &file, const QString &fallbackText = QString());
    // The picture of a button that deletes (never the save picture).
    static QString deletePicture() { return QStringLiteral(".\\Borrar2.bmp"); }

signals:
    void panelUnloaded();

protected:
    // What the panel fills in.
    virtual void initAll() { } // every variable to its initial value
    virtual void loadForm() { } // controls built, when not in the constructor
    virtual void startPanel() { } // the start routine
    // Declares an action; returns its button. addButton makes the button too (a push button
    // named objectName that Enter does not press).
    QAbstractButton *addAction(const Action &action);
    QPushButton *addButton(const QString &objectName, Action action);
    // The standard buttons with their pictures: cancel (Esc presses it) and save.
    static Action cancelAction(const QString &toolTip = QStringLiteral("Cancelar"));
    static Action saveAction(std::function<void()> handler, const QString &toolTip = QString());
    // The field checks: one still waiting runs before a user event, or is dropped when the user
    // cancels. False when the check refused the field and kept the focus there: the user event
    // does not run.
    virtual bool runPendingChecks() { return true; }
    virtual void dropPendingChecks() { }
    // Whether a user event (not a cancel) may run now; a panel that refuses it says why.
    virtual bool acceptsUserEvent() { return true; }
    virtual void unloadPanel() { } // close cursors and work tables
    virtual void activated() { } // after the hand-over, before the closing check
    // Whether the panel's list shows a row (the actions that need one run only then).
    virtual bool listsRow() const { return false; }
    // Runs the action the default menu's row entry stands for (QVMoveMnu 5 and 6), when the
    // panel has one; false when it has none.
    bool runRowEntry(RowEntry entry);
    // Whether the panel does a row entry by itself, with no action of its own standing for it
    // (a transaction form that moves through its table); otherwise such an entry does nothing
    // and is disabled.
    virtual bool doesRowEntry(RowEntry) const { return false; }
    // Whether the action's button is offered (a choice the caller did not ask for is not): a
    // button not offered stays disabled while its menu entry still runs the action.
    void offerButton(QAbstractButton *button, bool offered);
    // Enables or disables each action's button and menu entry as it may run now; called
    // whenever that may have changed (the list reloaded, the menu handed over).
    void updateActions();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The background picture "bmp2", stretched over the whole panel behind its controls; a file
    // that is missing or unreadable draws nothing.
    void setBackground(const QString &file);

private:
    static Panel *&slotFor(const char *typeName);
    bool beginOpen();
    void finishOpen();
    void waitUntilClosed();
    void acceptAfterLastField();
    bool otherPanelHasMenu() const;
    void unload();
    void disposeAfterWait();

    QString m_name;
    Menu m_menu;
    bool m_modal;
    bool m_loaded = false;
    bool m_opening = false;
    QPointer<Panel> m_caller;
    QPointer<QMdiSubWindow> m_subWindow;
    QEventLoop *m_wait = nullptr;
    Panel **m_slot = nullptr;
    bool m_plainFrame = false;
    bool m_staysBelow = false;
    PictureBox *m_background = nullptr;
    QList<Action> m_actions;
    QList<QAbstractButton *> m_withheld; // buttons not offered
    bool m_cancelRunning = false;

protected:
    // The main panel and the about panel have no control box and no window buttons.
    void setPlainFrame(bool plain) { m_plainFrame = plain; }
    void setStaysBelowOthers(bool below) { m_staysBelow = below; }
};

template <class T> T *Panel::openedInstance()
{
    return static_cast<T *>(slotFor(typeid(T).name()));
}

template <class T>
int Panel::openInstance(
    const std::function<void(T &)> &copyIn, const std::function<void(T &)> &copyOut)
{
    Panel *&slot = slotFor(typeid(T).name());
    if (slot)
        return 0;
    T *panel = new T();
    slot = panel;
    panel->m_slot = &slot;
    if (!panel->beginOpen()) {
        slot = nullptr;
        panel->deleteLater();
        return 0;
    }
    if (copyIn)
        copyIn(*panel);
    panel->finishOpen();
    if (!panel->isModalPanel())
        return 0;
    panel->waitUntilClosed();
    if (copyOut)
        copyOut(*panel);
    panel->disposeAfterWait();
    return 0;
}

// A panel opened with parameters passed by reference: they are copied into the panel after its
// variables were initialised and, for a modal panel, copied back into the caller's variables
// when it has closed (a selection panel returns its choice this way). Base is the kind of panel
// (a work panel, a transaction form).
template <class Derived, class P, class Base = Panel> class ParamPanel : public Base
{
public:
    using Params = P;
    using Base::Base;

    P params;

    static int QVObjDsp(P &p)
    {
        return Panel::openInstance<Derived>(
            [&](Derived &d) { d.params = p; }, [&](Derived &d) { p = d.params; });
    }
};

// Panels opened without parameters.
template <class Derived> class PlainPanel : public Panel
{
public:
    using Panel::Panel;

    static int QVObjDsp() { return Panel::openInstance<Derived>({}, {}); }
};
