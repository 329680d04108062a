// MainForm: the program's main window, a multiple-document frame whose children are the panels.
// It owns the shared menu bar, toolbar and three-part status bar and routes every menu and
// toolbar action: ids beginning with "QV" (any case) to the standard actions, the others to the
// active panel.
#pragma once

#include <QMainWindow>

class Panel;
class QIcon;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QVMenuBar;
class QVToolBar;

class MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    // The one main window of the program (null before it is made).
    static MainForm *instance();
    // The program's icon ("Varneo.ico" in the image folder): the main window's and every
    // panel's.
    static QIcon programIcon();

    QMdiArea *mdiArea() const { return m_mdi; }
    QToolBar *toolBar() const { return m_toolBar; }
    QVMenuBar &menuBarObject() { return *m_menu; }
    QVToolBar &toolBarObject() { return *m_tools; }

    // Adds a panel as a child window, centred in the client area, with the program's icon
    // whatever icon the panel itself carries.
    QMdiSubWindow *addPanel(Panel *panel);
    // The active panel: the current subwindow's panel, or null.
    Panel *activePanel() const;
    QList<Panel *> panels() const;
    // Puts the panels back in their order of depth: the main panel under all others, and a
    // called panel above the panel that waits for it.
    void keepStacking();
    // Keeps the widget the window gives the focus back to, when it is activated again, inside
    // the active panel: otherwise the window hands the focus, and the front, to another panel.
    void keepFocusInActivePanel();

    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;
    void clearStatusTexts();

    // The marks of "Barra de Botones" and "Barra de Estado" say whether the bars are shown,
    // whatever showed or hid them.
    void showBarChecks();

    // Routes an action id as a menu or toolbar click does.
    void runAction(const QString &id);
    bool closingAll() const { return m_closingAll; }

    // Docking value for a toolbar dropped at (x, y) in a window of that size, in twips:
    // 1 top, 2 bottom, 3 left, 4 right, 0 leave it where it is.
    static int dockForDrop(int x, int y, int width, int height);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void panelActivated(QMdiSubWindow *window);
    void keepBarHeights();
    // Asks before a form's unsaved entries are lost; false when the user goes back to it.
    bool mayDiscardUnsaved();

    QMdiArea *m_mdi;
    QToolBar *m_toolBar;
    QVMenuBar *m_menu;
    QVToolBar *m_tools;
    QLabel *m_status[3];
    bool m_closingAll = false;
    bool m_stacking = false;
};

// The shared frame objects.
QVMenuBar &FrameMenuBar();
QVToolBar &FrameToolBar();
extern QString CurrentMenuName;
extern QString CurrentToolbarName;
