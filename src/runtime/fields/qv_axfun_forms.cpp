/*
 * Positions and sizes panels in twips, moves focus, locks input and steers the current cell of a
 * DataGrid among its input columns. Twips become pixels through the screen's logical DPI;
 * SetClientSize adds the frame from the g_metrics snapshot, which holds the struct's defaults
 * until LoadSystemMetrics or SetSystemMetrics replaces it. Grid moves go through forwardFrom,
 * backwardFrom and nearestFrom, which all scan DataGrid::isInputColumn. Keyboard moves are posted,
 * not sent, so they run after the caller returns to the event loop. File-wide state is the metrics
 * snapshot, the menu counts, the kept tab captions and one shared input-lock filter.
 */
#include "runtime/fields/qv_axfun_forms.h"

#include "platform/grid/datagrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QSysInfo>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <array>
#include <cmath>

namespace QV_AXFUN {

namespace {

// Read by SetClientSize and SystemMetrics; replaced whole by LoadSystemMetrics or
// SetSystemMetrics.
SystemMetricsSnapshot g_metrics;

int twipsPerPixel(qreal dpi)
{
    // 1440 twips make an inch: 96 dpi gives 15, 120 gives 12, 144 gives 10; a DPI of zero or less
    // falls back to 15.
    return dpi > 0 ? int(std::lround(1440.0 / dpi)) : 15;
}

QScreen *screenOf(const QWidget *w)
{
    // With no widget, or a widget not yet on a screen, the primary screen is used.
    QScreen *s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The window that is placed: a panel's sub-window inside the multiple-document area, else the
// form itself.
QWidget *placedWindow(QWidget *form)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        return sub;
    return form;
}

bool isMdiMainWindow(const QWidget *w)
{
    auto *main = qobject_cast<const QMainWindow *>(w);
    // The area counts whether it is the central widget or nested anywhere below the main window.
    return main
        && (qobject_cast<QMdiArea *>(main->centralWidget()) || main->findChild<QMdiArea *>());
}

// Line edits and spin boxes inside composite controls are parts, not controls of the form.
bool isPartOfComposite(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    return p && (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p));
}

bool isTextBox(const QWidget *w)
{
    return (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
               || qobject_cast<const QPlainTextEdit *>(w)
               || qobject_cast<const QAbstractSpinBox *>(w))
        && !isPartOfComposite(w);
}

bool isFocusTarget(const QWidget *w)
{
    return isTextBox(w) || qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w);
}

bool visibleAndEnabled(const QWidget *w, const QWidget *form)
{
    // isVisibleTo the form, so a control still counts as visible while the form itself is hidden.
    return w->isVisibleTo(form ? form : w->window()) && w->isEnabled();
}

// The 0-based position of w in the focus chain after the form, or -1 when w is not in the chain.
int tabIndex(const QWidget *form, const QWidget *w)
{
    int i = 0;
    for (QWidget *n = form->nextInFocusChain(); n && n != form; n = n->nextInFocusChain(), ++i) {
        if (n == w)
            return i;
    }
    return -1;
}

// Members "name(0)", "name(1)", ... of a control array, by index.
QList<QWidget *> arrayMembers(QWidget *form, const QString &name)
{
    // The pattern must match the whole object name, so "opt(1)x" or "xopt(1)" never count; the
    // name is escaped so characters in it match literally.
    const QRegularExpression re(
        QStringLiteral("^%1\\((\\d+)\\)$").arg(QRegularExpression::escape(name)));
    QMap<int, QWidget *> byIndex;
    // The QMap orders members by number, so "opt(10)" comes after "opt(2)"; two children with the
    // same number keep only the later one found.
    for (QWidget *w : form->findChildren<QWidget *>(re))
        byIndex.insert(re.match(w->objectName()).captured(1).toInt(), w);
    return byIndex.values();
}

// Swallows mouse clicks and the wheel, and every key press except Tab and Shift+Tab, so a locked
// combo box can still be left by the keyboard; all other events pass.
class InputLock : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default:
            return false;
        }
    }
};

InputLock *inputLock()
{
    // One filter for the whole application, parented to qApp and shared by every locked combo box.
    static InputLock *lock = new InputLock(qApp);
    return lock;
}

// direction below 2 scans forward from start, else backward. Input columns 1 and 3 of 5: start 2
// forward gives 3, backward gives 1; start 4 forward finds none and gives count - 1, which is 4.
int nearestFrom(const DataGrid *grid, int start, int direction)
{
    const int count = grid->columnCount();
    if (direction < 2) {
        for (int c = qMax(0, start); c < count; ++c)
            if (grid->isInputColumn(c))
                return c;
    } else {
        for (int c = qMin(start, count - 1); c >= 0; --c)
            if (grid->isInputColumn(c))
                return c;
    }
    return count - 1;
}

std::optional<int> forwardFrom(const DataGrid *grid, int start)
{
    // start is raised to 0, so a current column of -1 scans from the first column.
    for (int c = qMax(0, start); c < grid->columnCount(); ++c)
        if (grid->isInputColumn(c))
            return c;
    return std::nullopt;
}

std::optional<int> backwardFrom(const DataGrid *grid, int start)
{
    // start is lowered to the last column; on a grid with no columns the loop never runs.
    for (int c = qMin(start, grid->columnCount() - 1); c >= 0; --c)
        if (grid->isInputColumn(c))
            return c;
    return std::nullopt;
}

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    // Press and release are queued, so the grid handles them only after control returns to the
    // event loop.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

std::array<int, 7> g_menuCounts {};
QHash<QString, QString> g_keptTabCaptions;

} // namespace

const SystemMetricsSnapshot &SystemMetrics()
{
    return g_metrics;
}

void SetSystemMetrics(const SystemMetricsSnapshot &metrics)
{
    g_metrics = metrics;
}

void LoadSystemMetrics()
{
    QStyle *style = QApplication::style();
    SystemMetricsSnapshot m;
    // Sub-window frame and title-bar heights come from the current style; the border stays 1
    // pixel.
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    m.borderWidth = m.borderHeight = 1;
    m.frameWidth = m.frameHeight = qint16(frame);
    m.dialogFrameWidth = m.dialogFrameHeight = qint16(frame);
    m.CaptionHeight = qint16(title);
    // Title height 18 gives a caption-button height of 17; it never goes below 0.
    m.captionButtonHeight = qint16(qMax(0, title - 1));
    m.twipsPerPixelX = qint16(ScreenTwipsPerPixelX());
    m.twipsPerPixelY = qint16(ScreenTwipsPerPixelY());
    g_metrics = m;
}

int ScreenTwipsPerPixelX()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? twipsPerPixel(s->logicalDotsPerInchX()) : 15;
}

int ScreenTwipsPerPixelY()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? twipsPerPixel(s->logicalDotsPerInchY()) : 15;
}

BorderStyle BorderStyleOf(const QWidget *form)
{
    const Qt::WindowFlags flags = form->windowFlags();
    // Frameless wins over every other flag, and a tool window is reported before any fixed-size
    // check.
    if (flags.testFlag(Qt::FramelessWindowHint))
        return BorderStyle::None;
    if ((flags & Qt::WindowType_Mask) == Qt::Tool)
        return BorderStyle::Tool;
    // Equal minimum and maximum size marks a form that cannot be resized.
    if (form->minimumSize() == form->maximumSize())
        return (flags & Qt::WindowType_Mask) == Qt::Dialog ? BorderStyle::FixedDialog
                                                           : BorderStyle::FixedSingle;
    return BorderStyle::Sizable;
}

TwipsSize OuterSize(BorderStyle style, bool hasTitleBar, int width, int height,
    const SystemMetricsSnapshot &m, int tppX, int tppY)
{
    // With no title bar only one pixel is added on each side: width 3000 at 15 twips per pixel
    // gives 3030.
    if (!hasTitleBar)
        return { width + 2 * tppX, height + 2 * tppY };
    switch (style) {
    case BorderStyle::None:
        return { width, height };
    case BorderStyle::FixedSingle:
    case BorderStyle::FixedDialog:
        // FixedSingle with dialog frame 3, caption button 18 and 15 twips per pixel: 3000 x 2000
        // gives 3000 + 90 = 3090 by 2000 + (6 + 18 + 1) * 15 = 2375.
        return { width + 2 * m.dialogFrameWidth * tppX,
            height + (2 * m.dialogFrameHeight + m.captionButtonHeight + 1) * tppY };
    default:
        return { width + 2 * m.frameWidth * tppX,
            height + (2 * m.frameHeight + m.captionButtonHeight + 1) * tppY };
    }
}

void SetClientSize(QWidget *form, int left, int top, int width, int height)
{
    if (!form)
        return;
    const int tppX = ScreenTwipsPerPixelX();
    const int tppY = ScreenTwipsPerPixelY();
    QWidget *window = placedWindow(form);
    // Integer division drops the remainder: left 1000 at 15 twips per pixel places at pixel 66.
    window->move(left / tppX, top / tppY);
    if (window == form) {
        // A top-level window's frame belongs to the window manager: size the inner area.
        form->resize(width / tppX, height / tppY);
        return;
    }
    // A title on either the sub-window or the form, or a system menu, counts as a title bar for
    // the frame size.
    const bool hasTitle = !window->windowTitle().isEmpty() || !form->windowTitle().isEmpty()
        || window->windowFlags().testFlag(Qt::WindowSystemMenuHint);
    const TwipsSize outer
        = OuterSize(BorderStyleOf(form), hasTitle, width, height, g_metrics, tppX, tppY);
    window->resize(outer.width / tppX, outer.height / tppY);
}

void CenterForm(QWidget *form, QWidget *mainForm)
{
    if (!form)
        return;
    QWidget *window = placedWindow(form);
    QSize reference;
    // The MDI main window is treated like no main form, so panels inside it centre against the
    // screen size.
    if (mainForm && !isMdiMainWindow(mainForm))
        reference = mainForm->contentsRect().size();
    else
        reference = screenOf(form)->geometry().size();
    const QSize own = window == form ? form->frameGeometry().size() : window->size();
    // Reference 1920 x 1080 and window 800 x 600 give (560, 240); a window larger than the
    // reference gets negative coordinates.
    window->move((reference.width() - own.width()) / 2, (reference.height() - own.height()) / 2);
}

void FocusControl(QWidget *form, QWidget *control)
{
    if (!form || !control)
        return;
    if (visibleAndEnabled(control, form)) {
        // Focus alone never changes which option button of a group is chosen here.
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Descendants are walked from the last found to the first; only the first focus target met is
    // considered, taking focus when visible, enabled and not later than control in the focus
    // chain, and either way the search ends there.
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        QWidget *w = *it;
        if (!isFocusTarget(w))
            continue;
        if (visibleAndEnabled(w, form) && tabIndex(form, w) <= tabIndex(form, control))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached only when the form has no focus target at all: a visible but disabled control is
    // enabled just long enough to take focus, then disabled again.
    if (control->isVisibleTo(form)) {
        control->setEnabled(true);
        control->setFocus(Qt::OtherFocusReason);
        control->setEnabled(false);
    }
}

void FocusFirstControl(QWidget *form, const QStringList &names)
{
    if (!form)
        return;
    for (const QString &name : names) {
        // A single control ends the search whether or not it could take focus.
        if (auto *single = form->findChild<QWidget *>(name)) {
            if (visibleAndEnabled(single, form))
                single->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Only the checked member of an array takes focus, and the following names are still
        // tried, so a later name can take focus from it.
        for (QWidget *member : arrayMembers(form, name)) {
            auto *button = qobject_cast<QAbstractButton *>(member);
            if (!button || !button->isChecked())
                continue;
            if (visibleAndEnabled(member, form))
                member->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

bool IsControlSet(const QWidget *control)
{
    return control != nullptr;
}

void LockInputControls(QWidget *form)
{
    if (!form)
        return;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Parts of a combo or spin box are skipped; their owner is handled as a whole.
        if (isPartOfComposite(w))
            continue;
        // Read-only rather than disabled, so the controls keep their normal colours; controls not
        // listed below are left untouched and unmarked.
        bool locked = true;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(true);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(true);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setReadOnly(true);
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            s->setReadOnly(true);
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // A combo box has no read-only mode, so its own line edit is made read-only and mouse
            // and keys are blocked by the shared filter.
            if (c->lineEdit())
                c->lineEdit()->setReadOnly(true);
            c->installEventFilter(inputLock());
        } else
            locked = false;
        if (locked)
            w->setProperty("Locked", true);
    }
}

bool IsInputLocked(const QWidget *control)
{
    return control && control->property("Locked").toBool();
}

std::optional<int> FirstEditableColumn(const DataGrid *grid)
{
    return grid ? forwardFrom(grid, 0) : std::nullopt;
}

void SetCellColors(DataGrid *grid, int column, const QString &part1, const QString &part2,
    qint32 fore, qint32 back, int row)
{
    if (!grid)
        return;
    const QString name = part1 + part2;
    // A negative row means the grid's current row.
    const int target = row >= 0 ? row : grid->currentRow();
    grid->addStyleSet(name, GridStyleSet(colorFromRgbLong(fore), colorFromRgbLong(back)));
    grid->applyCellStyle(target, column, name);
}

QString ModeName(int row, const QString &code)
{
    static const char16_t *const words[6][4] = {
        { u"INS", u"UPD", u"DLT", u"DSP" },
        { u"Add", u"Update", u"Delete", u"Display" },
        { u"Inserta", u"Actualiza", u"Elimina", u"Visualizar" },
        { u"Inserir", u"Atualizar", u"Eliminar", u"Visualizar" },
        { u"Inserim.", u"Variazione", u"Eliminaz", u"Visualizzare" },
        { u"新増", u"更改", u"删除", u"顕示" },
    };
    // Rows outside 0 to 5 give an empty string.
    if (row < 0 || row > 5)
        return QString();
    // Codes are compared case-sensitively; anything but INS, UPD or DLT falls to the fourth word.
    int entry = 3;
    if (code == u"INS")
        entry = 0;
    else if (code == u"UPD")
        entry = 1;
    else if (code == u"DLT")
        entry = 2;
    return QString::fromUtf16(words[row][entry]);
}

void NotifyHook(int, int, qint32) { }

WindowsVersion SplitVersionNumber(quint32 version)
{
    WindowsVersion v;
    // Byte 0 is the major number, byte 1 the minor, byte 2 the low build byte and byte 3 the high
    // one.
    v.major = int(version & 0xFF);
    v.minor = int((version >> 8) & 0xFF);
    v.buildLow = int((version >> 16) & 0xFF);
    v.buildHigh = int((version >> 24) & 0xFF);
    return v;
}

WindowsVersion GetWindowsVersion()
{
    // The system's kernel version "major.minor.build…" packed as the old version number was.
    const QStringList parts
        = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    // Missing or non-numeric parts read as 0.
    const auto part = [&](int i) { return i < parts.size() ? parts.at(i).toUInt() : 0u; };
    // Kernel "10.0.19045": build 19045 is 0x4A65, so buildLow becomes 0x65 (101) and buildHigh
    // 0x4A (74).
    const quint32 packed = (part(0) & 0xFF) | ((part(1) & 0xFF) << 8) | ((part(2) & 0xFFFF) << 16);
    return SplitVersionNumber(packed);
}

void TouchTextBoxes(QWidget *form)
{
    if (!form)
        return;
    const WindowsVersion v = GetWindowsVersion();
    // Major 2, minor 11 gives 211 and returns here; 3.0 gives 300 and goes on.
    if (v.major * 100 + v.minor <= 211)
        return;
    for (QWidget *w : form->findChildren<QWidget *>())
        (void)isTextBox(w);
}

int IsLastInputColumn(const DataGrid *grid)
{
    // 0 while an input column follows the current one, -1 when the current column is the last
    // input column.
    return forwardFrom(grid, grid->currentColumn() + 1) ? 0 : -1;
}

int IsFirstInputColumn(const DataGrid *grid)
{
    const int current = grid->currentColumn();
    // -1 in column 0 or when no input column lies before the current one, else 0.
    return current > 0 && backwardFrom(grid, current - 1) ? 0 : -1;
}

int SkipReadOnlyGridColumn(DataGrid *grid, int keyCode, int shift)
{
    const int column = grid->currentColumn();
    // Key code 9 is Tab; on a locked column the same key is queued again so the grid moves on past
    // it. The result is always 0.
    if (keyCode == 9 && column >= 0 && grid->isColumnLocked(column)) {
        if (shift == -1)
            sendKey(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            sendKey(grid, Qt::Key_Tab, Qt::NoModifier);
    }
    return 0;
}

std::optional<int> FirstAllowInputColumn(const DataGrid *grid)
{
    return FirstEditableColumn(grid);
}

int NearestAllowInputColumn(const DataGrid *grid, int direction)
{
    // A current column of -1 is treated as column 0.
    return nearestFrom(grid, qMax(0, grid->currentColumn()), direction);
}

GridCell NextGridCell(const DataGrid *grid, int key, int defaultColumn, int currentColumn,
    int currentRow, int columnLimit, int row)
{
    GridCell out { defaultColumn, row };
    // key 1 moves forward while the current column is below columnLimit; a limit of 0 means no
    // limit.
    if (key == 1 && (currentColumn < columnLimit || columnLimit == 0)) {
        // The nearest column is found from the grid's own current column, not from the
        // currentColumn argument.
        const int nearest = NearestAllowInputColumn(grid, 1);
        // Already on the last input column of that row: wrap to the next row, with column 0 when
        // that row is past the end.
        if (nearest == currentColumn && row == currentRow) {
            out.row = row + 1;
            out.column = out.row >= grid->rowCount() ? 0 : FirstAllowInputColumn(grid).value_or(0);
        } else {
            out.column = nearest;
        }
    } else if (columnLimit == 0) {
        out.column = defaultColumn;
        out.row = row - 1;
    } else {
        out.column = columnLimit - 1;
    }
    // Row -1 from stepping back above the first row becomes 0.
    out.row = qMax(0, out.row);
    return out;
}

void GotoGridCell(DataGrid *grid, int row, int column, int flag, int &busy, int direction)
{
    // A call that arrives while busy is set, such as one from a handler of the cell change below,
    // returns at once.
    if (busy)
        return;
    // An out-of-range row means the current row, or row 0 when there is none.
    if (row < 0 || row >= grid->rowCount())
        row = qMax(0, grid->currentRow());
    if (flag > 0)
        busy = 1;
    // Moving to column 0 first, with busy held when flag > 0, makes the later move to the target
    // column a separate cell change.
    grid->setCurrentCell(row, 0);
    if (flag > 0)
        busy = 0;
    // An out-of-range column gives the first input column (0 when there is none); a non-input
    // column is replaced by the nearest one in direction.
    if (column < 0 || column >= grid->columnCount())
        column = FirstAllowInputColumn(grid).value_or(0);
    else if (!grid->isInputColumn(column))
        column = nearestFrom(grid, column, direction);
    grid->setCurrentCell(row, column);
}

void MoveToEditableColumn(DataGrid *grid)
{
    // When no editable column lies at or after the current one the cell does not move.
    if (const auto c = forwardFrom(grid, qMax(0, grid->currentColumn())))
        grid->setCurrentCell(qMax(0, grid->currentRow()), *c);
}

void AdvanceToEditableColumn(DataGrid *grid)
{
    const int current = grid->currentColumn();
    const auto c = forwardFrom(grid, qMax(0, current));
    if (!c)
        return;
    // From column 0 a Tab is queued and handled at once by processEvents, so the grid's own Tab
    // handling moves the cell; an editable current column stays put.
    if (current == 0) {
        sendKey(grid, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::processEvents();
    } else if (*c != current) {
        grid->setCurrentCell(qMax(0, grid->currentRow()), *c);
    }
}

void MoveBackToEditableColumn(DataGrid *grid, int column)
{
    // With no input column at or before column, column itself is used.
    const int c = backwardFrom(grid, column).value_or(column);
    grid->setCurrentCell(qMax(0, grid->currentRow()), c);
}

int MoveToPreviousEditableCell(DataGrid *grid, int column)
{
    const int row = grid->currentRow();
    if (const auto c = backwardFrom(grid, grid->currentColumn() - 1)) {
        grid->setCurrentCell(row, *c);
        return 0;
    }
    // No input column earlier in the row: on the first row or the top visible row the grid scrolls
    // up one row instead, and the result is 0.
    if (row <= 0 || row == grid->firstVisibleRow()) {
        grid->scrollRows(-1);
        return 0;
    }
    // -1 tells the caller the cell moved to the previous row, at the last input column up to
    // column.
    grid->setCurrentCell(row - 1, backwardFrom(grid, column).value_or(column));
    return -1;
}

void SetCellPicture(DataGrid *grid, int column, const QString &pictureFile, int alignment)
{
    GridStyleSet style;
    style.picture = pictureFile;
    switch (alignment) {
    case 0:
        style.pictureAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        break;
    case 1:
        style.pictureAlignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    default:
        // 0 aligns left, 1 right, any other value centres.
        style.pictureAlignment = Qt::AlignCenter;
        break;
    }
    // The style set is named after the picture file, so every cell showing that file shares one
    // set.
    grid->addStyleSet(pictureFile, style);
    grid->applyCellStyle(grid->currentRow(), column, pictureFile);
}

QString FindFile(const QString &pathPattern)
{
    const QFileInfo info(pathPattern);
    const QDir dir(info.path());
    if (!dir.exists())
        return QString();
    const QStringList names = dir.entryList({ info.fileName() }, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : names.first();
}

void UnloadMenuItems(QWidget *form)
{
    for (int array = 0; array < int(g_menuCounts.size()); ++array) {
        // Items k down to 1 are deleted, highest first; item 0 of each array is never touched.
        for (int k = g_menuCounts[array]; k >= 1; --k) {
            const QString name = QStringLiteral("QVMnu%1(%2)").arg(array).arg(k);
            if (form) {
                if (QObject *item = form->findChild<QObject *>(name))
                    delete item;
            }
        }
        // The count is reset even when form is null.
        g_menuCounts[array] = 0;
    }
}

void ResizeForToolbar(int show, QWidget *form)
{
    QWidget *toolbar = form ? form->findChild<QWidget *>(QStringLiteral("qvtbr")) : nullptr;
    if (!toolbar)
        return;
    // Showing a 28-pixel toolbar makes the form 28 pixels taller and moves each other direct child
    // 28 down; hiding does the reverse.
    const int delta = show ? toolbar->height() : -toolbar->height();
    form->resize(form->width(), form->height() + delta);
    for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The bars themselves and the size grip keep their places.
        if (w == toolbar || qobject_cast<QToolBar *>(w) || qobject_cast<QStatusBar *>(w)
            || qobject_cast<QMenuBar *>(w) || qobject_cast<QSizeGrip *>(w))
            continue;
        w->move(w->x(), w->y() + delta);
    }
}

void ResizeForStatusBar(int show, QWidget *form)
{
    QWidget *bar = form ? form->findChild<QWidget *>(QStringLiteral("QvStatusBar")) : nullptr;
    if (!bar)
        return;
    // Only the form's height changes; no child is moved.
    const int delta = show ? bar->height() : -bar->height();
    form->resize(form->width(), form->height() + delta);
}

int LowerStep(const QList<int> &ascending, int value)
{
    // The element before the first one that is at least value: [10, 20, 30] with 25 gives 20, with
    // 20 gives 10, with 5 gives 10; 35, or a list shorter than two, gives 0.
    for (int i = 1; i < ascending.size(); ++i) {
        if (ascending.at(i) >= value)
            return ascending.at(i - 1);
    }
    return 0;
}

void SetTopMost(QWidget *window, int flag)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    // Only -1 turns the flag on. Changing window flags hides a visible window in Qt, hence the
    // saved geometry and the show below.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, flag == -1);
    window->setGeometry(geometry);
    if (visible)
        window->show();
}

void ScaleControls(QWidget *form, int mode)
{
    if (!form)
        return;
    const QSize inner = form->contentsRect().size();
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const auto fraction = [](int part, int whole) {
        // Each fraction is rounded to ten-thousandths and capped at 9999, so it is always five
        // characters: x 150 of width 600 gives ".2500".
        const int tenThousandths = qBound(0, int(std::lround(10000.0 * part / whole)), 9999);
        return QStringLiteral(".%1").arg(tenThousandths, 4, 10, QLatin1Char('0'));
    };
    for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        if (mode == -1) {
            // Mode -1 records position and size as four fractions, 20 characters, in the "Tag"
            // property, replacing what it held.
            w->setProperty("Tag",
                fraction(w->x(), inner.width()) + fraction(w->y(), inner.height())
                    + fraction(w->width(), inner.width()) + fraction(w->height(), inner.height()));
            continue;
        }
        const QString tag = w->property("Tag").toString();
        // Any other mode rescales from the tag; controls with a tag too short or not numeric keep
        // their geometry.
        if (tag.size() < 20)
            continue;
        bool ok[4];
        double f[4];
        for (int i = 0; i < 4; ++i)
            f[i] = tag.mid(i * 5, 5).toDouble(&ok[i]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            continue;
        w->setGeometry(int(std::lround(f[0] * inner.width())),
            int(std::lround(f[1] * inner.height())), int(std::lround(f[2] * inner.width())),
            int(std::lround(f[3] * inner.height())));
    }
}

quint32 SystemColor(int index)
{
    // Indexes 0 to 22 map to consecutive values; 23 to 26 map to listed ones; anything else gives
    // 0.
    if (index >= 0 && index <= 22)
        return 0x80000000u + quint32(index);
    switch (index) {
    case 23:
        return 0x8000000Fu;
    case 24:
        return 0x80000010u;
    case 25:
        return 0x80000017u;
    case 26:
        return 0x80000018u;
    default:
        return 0;
    }
}

namespace {
int tabWithNumber(const QTabBar *tabs, int number)
{
    // Tabs are matched by the number kept in their data, not by position, so hiding one does not
    // renumber the others; tabs without data never match.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabData(i).isValid() && tabs->tabData(i).toInt() == number)
            return i;
    return -1;
}
} // namespace

void ShowTab(QTabBar *tabStrip, int number, int show)
{
    if (!tabStrip)
        return;
    // The caption is kept under the strip's object name followed by the number, e.g. "tabs" and 3
    // give "tabs3".
    const QString key = tabStrip->objectName() + QString::number(number);
    const int existing = tabWithNumber(tabStrip, number);
    if (show) {
        if (existing >= 0)
            return;
        // Tab numbers count from 1.
        const int index = qBound(0, number - 1, tabStrip->count());
        tabStrip->insertTab(index, g_keptTabCaptions.value(key));
        tabStrip->setTabData(index, number);
        g_keptTabCaptions.remove(key);
    } else if (existing >= 0) {
        // Hiding stores the caption so ShowTab can restore it.
        g_keptTabCaptions.insert(key, tabStrip->tabText(existing));
        tabStrip->removeTab(existing);
    }
}

int HasTab(const QTabBar *tabStrip, int number)
{
    return tabStrip && tabWithNumber(tabStrip, number) >= 0 ? 1 : 0;
}

bool PauseWithMessage(QWidget *form, const QString &message)
{
    // QPointer becomes null if the control is deleted during the wait, which ends the loop.
    QPointer<QWidget> control
        = form ? form->findChild<QWidget *>(QStringLiteral("PauseMsg")) : nullptr;
    if (!control)
        return false;
    control->setEnabled(true);
    control->show();
    if (auto *label = qobject_cast<QLabel *>(control.data()))
        label->setText(message);
    else if (auto *button = qobject_cast<QAbstractButton *>(control.data()))
        button->setText(message);
    bool disabled = false;
    while (control && control->isVisible()) {
        if (!control->isEnabled())
            disabled = true;
        // Blocks until events arrive, so the wait keeps the interface running without spinning.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Once seen disabled the result stays true, even if the control is enabled again before it
    // hides.
    return disabled || (control && !control->isEnabled());
}

} // namespace QV_AXFUN
