// Grid helpers the work panels use on a grid that shows its rows through a GridModel: going back to
// a row after a refill, telling whether a cell value changed, column style fonts, the next editable
// cell, and an HTML export.
#pragma once

#include "platform/values/variant.h"

#include <QPoint>
#include <QString>

class QTableView;
class QWidget;

namespace QV_GRIDS {

// Makes the row of the bookmark current. When rowPosition (the row's former top, in pixels from
// the top of the rows) is 0 or more, scrolls so the row shows where it was.
void GridGotoBookmark(QTableView *grid, qint64 bookmark, int rowPosition);

// With a Null on either side: true when a differs from b, or when a is 0 and c is -1. Otherwise
// true when the two values differ as text.
bool GridValueChanged(const Variant &oldValue, const Variant &newValue, qint32 a, qint32 b, int c);

// From mode 0: 3 when the point lies on a row above the current one, 2 when it lies on the
// current row left of the current column.
void MouseCellDirection(QTableView *grid, int &mode, const QPoint &position);

// Font properties of a column's own style set (named " 3SC" for column 3): 1 name, 2 size,
// 3 italic, 4 bold, 5 underline, 6 strikethrough. Any other property only assigns the set.
void SetColumnStyleFont(QTableView *grid, int column, int property, const Variant &value);
// Empty when the column has no style set.
Variant ColumnStyleFont(QTableView *grid, int column, int property);
// Position of the style set of that name; the number of style sets when none has it.
int StyleSetIndex(QTableView *grid, const QString &name);

// From the current cell in a direction (1 next, 2 previous), the nearest visible column that is
// not locked; past the last column the next row (a row added past the last one, with the listed
// columns unlocked), before the first the previous row (-1 before the first). The direction is
// reset to 0.
void NextEditableCell(
    QTableView *grid, int &direction, int &column, int &row, const QList<int> &unlockInNewRow = {});

// Selects the whole text of a text field.
void SelectAllText(QWidget *control);

// Writes the grid's captions and rows as an HTML table into the file, inside the template
// "qvtpl.htm" of the program's folder when there is one. False when the file cannot be written.
bool ExportGridHtml(QTableView *grid, const QString &fileName);

// Fonts are Unicode here: there is no character set to choose, so this changes nothing.
void SetFontCharset(QWidget *control, int charset);

} // namespace QV_GRIDS
