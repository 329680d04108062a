// Window placement, focus rules and grid-cell helpers shared by every panel: client size from the
// frame metrics, centring, the first enterable field, display-mode locking, the first editable
// grid column, named cell colours, and the mode word of transaction forms.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class DataGrid;
class QTabBar;
class QWidget;

namespace QV_AXFUN {

// Frame sizes in pixels and the screen's twips per pixel, taken once at start-up.
struct SystemMetricsSnapshot
{
    qint16 borderWidth = 1;
    qint16 borderHeight = 1;
    qint16 frameWidth = 4;
    qint16 frameHeight = 4;
    qint16 CaptionHeight = 18;
    qint16 captionButtonHeight = 18;
    qint16 dialogFrameWidth = 3;
    qint16 dialogFrameHeight = 3;
    qint16 twipsPerPixelX = 15;
    qint16 twipsPerPixelY = 15;
};

const SystemMetricsSnapshot &SystemMetrics();
void LoadSystemMetrics();
// Tests set the snapshot they reason with.
void SetSystemMetrics(const SystemMetricsSnapshot &metrics);

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, Tool = 4 };
BorderStyle BorderStyleOf(const QWidget *form);

struct TwipsSize
{
    int width;
    int height;
};
// The outer size of a form whose inner area is width x height (twips).
TwipsSize OuterSize(BorderStyle style, bool hasTitleBar, int width, int height,
    const SystemMetricsSnapshot &metrics, int twipsPerPixelX, int twipsPerPixelY);
int ScreenTwipsPerPixelX();
int ScreenTwipsPerPixelY();

// Places the form (its sub-window inside a multiple-document area) at left, top and gives it the
// outer size whose inner area is width x height; all in twips.
void SetClientSize(QWidget *form, int left, int top, int width, int height);
// Centres against an ordinary main form's inner size, or against the screen when there is no
// main form or it is the multiple-document main window.
void CenterForm(QWidget *form, QWidget *mainForm = nullptr);

void FocusControl(QWidget *form, QWidget *control);
// Names are tried in order; a name of a control array ("opt" for "opt(0)", "opt(1)", ...)
// focuses its selected member and the search goes on.
void FocusFirstControl(QWidget *form, const QStringList &names);
bool IsControlSet(const QWidget *control);
// Display mode: every input control of the form takes no input, without being greyed.
void LockInputControls(QWidget *form);
bool IsInputLocked(const QWidget *control);

// The first visible, unlocked column; none when every column is hidden or locked.
std::optional<int> FirstEditableColumn(const DataGrid *grid);
// Applies the style set part1 + part2 to the cell of the column in the current row (or the row
// given); the style set is created with fore and back (RGB numbers, red in the low byte) the
// first time its name is used and keeps those colours afterwards.
void SetCellColors(DataGrid *grid, int column, const QString &part1, const QString &part2,
    qint32 fore, qint32 back, int row = -1);
// The word of a mode code ("INS", "UPD", "DLT", anything else "DSP") in a language row 0 to 5.
QString ModeName(int row, const QString &code);
void NotifyHook(int a, int b, qint32 c);

// Members kept for completeness of the library; nothing in the program calls them.
struct WindowsVersion
{
    int minor = 0;
    int major = 0;
    int buildHigh = 0;
    int buildLow = 0;
};
WindowsVersion SplitVersionNumber(quint32 version);
WindowsVersion GetWindowsVersion();
void TouchTextBoxes(QWidget *form);
int IsLastInputColumn(const DataGrid *grid);
int IsFirstInputColumn(const DataGrid *grid);
int SkipReadOnlyGridColumn(DataGrid *grid, int keyCode, int shift);
std::optional<int> FirstAllowInputColumn(const DataGrid *grid);
int NearestAllowInputColumn(const DataGrid *grid, int direction);
struct GridCell
{
    int column;
    int row;
};
GridCell NextGridCell(const DataGrid *grid, int key, int defaultColumn, int currentColumn,
    int currentRow, int columnLimit, int row);
void GotoGridCell(DataGrid *grid, int row, int column, int flag, int &busy, int direction);
void MoveToEditableColumn(DataGrid *grid);
void AdvanceToEditableColumn(DataGrid *grid);
void MoveBackToEditableColumn(DataGrid *grid, int column);
int MoveToPreviousEditableCell(DataGrid *grid, int column);
void SetCellPicture(DataGrid *grid, int column, const QString &pictureFile, int alignment);
QString FindFile(const QString &pathPattern);
void UnloadMenuItems(QWidget *form);
void ResizeForToolbar(int show, QWidget *form);
void ResizeForStatusBar(int show, QWidget *form);
int LowerStep(const QList<int> &ascending, int value);
void SetTopMost(QWidget *window, int flag);
template <typename T> void EmptyHook(const T &) { }
void ScaleControls(QWidget *form, int mode);
quint32 SystemColor(int index);
void ShowTab(QTabBar *tabStrip, int number, int show);
int HasTab(const QTabBar *tabStrip, int number);
// Shows the message in the form's PauseMsg control and waits while it stays visible; true when
// the control was disabled meanwhile.
bool PauseWithMessage(QWidget *form, const QString &message);

} // namespace QV_AXFUN
