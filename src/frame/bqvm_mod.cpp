/*
 * Builds the default menu and toolbar from two static tables and carries out the standard actions
 * that the frame routes here. BuildDefaultMenu and BuildExitMenu both start a build on the shared
 * QVMenuBar, give up when startBuild returns false, then add rows from DefaultMenu.
 * BuildDefaultToolbar does the same with DefaultToolbar on the QVToolBar and then refreshes it.
 * RunStandardAction matches an id by string: clipboard ids act on the focused line edit of the
 * active panel, browsing and record ids call the active panel's QVMoveMnu with an index, and
 * window ids act on the frame's MDI area and bars. The only state kept between calls is whether
 * the toolbar bitmaps have been loaded.
 */
#include "frame/bqvm_mod.h"

#include "frame/mainform.h"
#include "frame/panel.h"
#include "frame/qv_disp_mod.h"
#include "frame/qvmenubar.h"
#include "frame/qvtoolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

namespace BQVM_MOD {

namespace {

// One menu entry: item is the entry's own number and under is the item number of the popup that
// holds it, so a row with under 0 is a top-level popup.
struct MenuRow
{
    int item;
    int under; // 0: the menu bar
    const char *caption;
    const char *id;
    const char *shortcut;
    // Separator rows carry the caption "-" and the id "Qv_sep".
    bool separator;
    // Only "Barra de Estado" starts checked; MainForm::showBarChecks later sets both bar marks
    // from the bars themselves.
    bool checked;
};

// Popups first, then the commands in item order, as the menu bar reads.
const MenuRow DefaultMenu[] = {
    { 1, 0, "&Archivo", "Qv_file", "", false, false },
    { 4, 0, "&Editar", "Qv_edit", "", false, false },
    { 11, 0, "&Ver", "Qv_view", "", false, false },
    { 12, 0, "A&cciones", "Qv_actions", "", false, false },
    { 24, 0, "Ven&tana", "Qv_window", "", false, false },
    { 27, 0, "A&yuda", "Qv_help", "", false, false },
    { 2, 1, "C&errar", "Qv_close", "", false, false },
    { 3, 1, "Sa&lir", "Qv_exit", "", false, false },
    { 5, 4, "Cor&tar", "Qv_cut", "Ctrl+X", false, false },
    { 6, 4, "&Copiar", "Qv_copy", "Ctrl+C", false, false },
    { 7, 4, "&Pegar", "Qv_paste", "Ctrl+V", false, false },
    { 8, 4, "S&uprimir", "Qv_delete", "", false, false },
    { 9, 4, "-", "Qv_sep", "", true, false },
    { 10, 4, "&Seleccionar Todo", "Qv_selectall", "", false, false },
    { 13, 11, "&Anterior", "Qv_prev", "", false, false },
    { 14, 11, "&Siguiente", "Qv_next", "", false, false },
    { 15, 11, "&Primero", "Qv_first", "", false, false },
    { 16, 11, "&Ultimo", "Qv_last", "", false, false },
    { 17, 11, "-", "Qv_sep", "", true, false },
    { 18, 11, "&Barra de Botones", "Qv_toolbar", "", false, false },
    { 19, 11, "Barra de &Estado", "Qv_statusbar", "", false, true },
    { 20, 12, "Confir&mar", "Qv_confirm", "", false, false },
    { 21, 12, "&Seleccionar", "Qv_select", "", false, false },
    { 22, 12, "&Renovar", "Qv_refresh", "", false, false },
    { 23, 12, "&Eliminar Registro", "Qv_delrec", "", false, false },
    { 25, 24, "&Cascada", "Qv_cascade", "", false, false },
    { 26, 24, "Ordenar &Iconos", "Qv_arrange", "", false, false },
    { 28, 27, "&Contenido", "Qv_index", "", false, false },
    { 29, 27, "&Buscar ...", "Qv_search", "", false, false },
    { 30, 27, "-", "Qv_sep", "", true, false },
    { 31, 27, "&Acerca de ", "Qv_about", "", false, false },
};

// One toolbar button; a separator row has an empty tip and bitmap.
struct ButtonRow
{
    const char *id;
    const char *tip;
    const char *bitmap;
    bool separator;
};

// Seven rows, two of them separators, numbered 1 to 7 in this order by BuildDefaultToolbar.
const ButtonRow DefaultToolbar[] = {
    { "Qv_cut", "Cor&tar", "Cut.bmp", false },
    { "Qv_copy", "&Copiar", "Copy.bmp", false },
    { "Qv_paste", "&Pegar", "Paste.bmp", false },
    { "Qv_sep", "", "", true },
    { "Qv_refresh", "Renovar", "Paint.bmp", false },
    { "Qv_sep", "", "", true },
    { "Qv_help", "A&yuda", "Help.bmp", false },
};

// Passed to every AddBtn call; false until the first toolbar build that gets past startBuild
// finishes.
bool g_bitmapsLoaded = false;

// Null when there is no main window, no active panel, or the panel's focus widget is not a
// QLineEdit; the clipboard actions then do nothing.
QLineEdit *activeTextBox()
{
    MainForm *main = MainForm::instance();
    Panel *p = main ? main->activePanel() : nullptr;
    if (!p)
        return nullptr;
    return qobject_cast<QLineEdit *>(p->focusWidget());
}

} // namespace

void BuildDefaultMenu(QVMenuBar &menu, MainForm *form, int n)
{
    if (!menu.startBuild(CurrentMenuName, MenuName, form, n, 32))
        return;
    for (const MenuRow &r : DefaultMenu) {
        // A row whose under is 0 goes in as a popup; every other row is a command, checked and
        // separated as its table row says.
        const bool popup = r.under == 0;
        menu.AddMnu(r.under, r.item, QString::fromUtf8(r.caption), QString::fromLatin1(r.id), popup,
            true, true, r.checked, r.separator, QString::fromLatin1(r.shortcut));
    }
}

// The filter keeps two rows: item 1, the "Archivo" popup, and the "Salir" command under it. Check
// and separator are forced off.
void BuildExitMenu(QVMenuBar &menu, MainForm *form)
{
    if (!menu.startBuild(CurrentMenuName, ExitMenuName, form, 0, 3))
        return;
    for (const MenuRow &r : DefaultMenu)
        if (r.item == 1 || QLatin1String(r.id) == QLatin1String("Qv_exit"))
            menu.AddMnu(r.under, r.item, QString::fromUtf8(r.caption), QString::fromLatin1(r.id),
                r.under == 0, true, true, false, false);
}

void BuildDefaultToolbar(QVToolBar &tools, QToolBar *bar)
{
    if (!tools.startBuild(CurrentToolbarName, MenuName, bar, 9))
        return;
    // Separators take a number too, so "Qv_refresh" is button 5 and "Qv_help" is button 7.
    int k = 0;
    for (const ButtonRow &b : DefaultToolbar)
        tools.AddBtn(++k, QString::fromLatin1(b.id), QString::fromUtf8(b.tip),
            QString::fromLatin1(b.bitmap), b.separator, g_bitmapsLoaded);
    // Runs once, after all buttons are added; the flag is set only after this first full build.
    tools.ChangeToolbar();
    tools.Refresh();
    g_bitmapsLoaded = true;
}

void DefaultMenuKey(int, int, MainForm *, QVMenuBar &) { }

// A null form does nothing. Ids with no branch, "Qv_open" among them, fall through with no effect.
void RunStandardAction(MainForm *form, const QString &id)
{
    if (!form)
        return;
    Panel *panel = form->activePanel();
    // Does nothing when there is no active panel. The indices are prev 0, next 1, first 2, last 3,
    // refresh 4, select 5, delrec 6, confirm 7.
    auto move = [&](int index) {
        if (panel)
            panel->QVMoveMnu(index);
    };
    // Looked up once, before the id is matched; only the clipboard branches use it.
    QLineEdit *box = activeTextBox();
    if (id == QLatin1String("Qv_open")) {
    } else if (id == QLatin1String("Qv_exit")) {
        form->close();
    } else if (id == QLatin1String("Qv_close")) {
        if (panel)
            panel->closePanel();
    } else if (id == QLatin1String("Qv_cut")) {
        if (box)
            box->cut();
    } else if (id == QLatin1String("Qv_copy")) {
        if (box)
            box->copy();
    } else if (id == QLatin1String("Qv_paste")) {
        if (box)
            box->paste();
    } else if (id == QLatin1String("Qv_delete")) {
        if (box)
            box->del();
    } else if (id == QLatin1String("Qv_selectall")) {
        if (box)
            box->selectAll();
    } else if (id == QLatin1String("Qv_prev")) {
        move(0);
    } else if (id == QLatin1String("Qv_next")) {
        move(1);
    } else if (id == QLatin1String("Qv_first")) {
        move(2);
    } else if (id == QLatin1String("Qv_last")) {
        move(3);
    } else if (id == QLatin1String("Qv_toolbar")) {
        // isVisibleTo(form) reads the bar's own shown state even while the main window is hidden;
        // showBarChecks then sets the menu mark to match.
        form->toolBar()->setVisible(!form->toolBar()->isVisibleTo(form));
        form->showBarChecks();
    } else if (id == QLatin1String("Qv_statusbar")) {
        form->statusBar()->setVisible(!form->statusBar()->isVisibleTo(form));
        form->showBarChecks();
    } else if (id == QLatin1String("Qv_select")) {
        move(5);
    } else if (id == QLatin1String("Qv_refresh")) {
        move(4);
    } else if (id == QLatin1String("Qv_delrec")) {
        move(6);
    } else if (id == QLatin1String("Qv_confirm")) {
        move(7);
    } else if (id == QLatin1String("Qv_cascade")) {
        form->mdiArea()->cascadeSubWindows();
    } else if (id == QLatin1String("Qv_arrange")) {
        form->mdiArea()->tileSubWindows();
    } else if (id == QLatin1String("Qv_index") || id == QLatin1String("Qv_search")) {
        // Both help entries post an F1 press and release to the focused widget, so it handles them
        // as if the key were pressed, after this call returns. Nothing happens when no widget has
        // the focus.
        if (QWidget *w = QApplication::focusWidget()) {
            QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
            QApplication::postEvent(
                w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
        }
    } else if (id == QLatin1String("Qv_about")) {
        QV_DISP_MOD::RunObjectByName(QStringLiteral("WQVABOUT"));
    }
}

} // namespace BQVM_MOD
