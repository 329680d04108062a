/*
 * Works on a QTableView through the GridModel it shows. It restores a row by bookmark along with
 * its scroll place, decides whether a cell value changed, and steers the current cell after a
 * click or toward the next editable cell. It also reads and writes per-column style-set fonts and
 * writes the visible columns as an HTML page. None of the functions keep state of their own;
 * everything lives in the grid and its model. Functions given a grid return early when it is null,
 * and those that need a GridModel also return when the model is of another kind.
 */
#include "runtime/grids/qv_grids.h"

#include "runtime/grids/grid_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QTextStream>

#include <cmath>

namespace QV_GRIDS {

namespace {

// Null for a null grid, and for a model that is not a GridModel, since qobject_cast gives null
// then.
GridModel *modelOf(QTableView *grid)
{
    return grid ? qobject_cast<GridModel *>(grid->model()) : nullptr;
}

// Column 3 gives " 3SC", while a negative column gets no leading space, so -1 gives "-1SC".
QString styleName(int column)
{
    return (column >= 0 ? QStringLiteral(" %1") : QStringLiteral("%1")).arg(column)
        + QStringLiteral("SC");
}

bool missing(const Variant &v)
{
    return v.isNull();
}

} // namespace

void GridGotoBookmark(QTableView *grid, qint64 bookmark, int rowPosition)
{
    GridModel *model = modelOf(grid);
    if (!model)
        return;
    // A bookmark the model no longer has gives a negative row, and nothing changes.
    const int row = model->rowOfBookmark(bookmark);
    if (row < 0)
        return;
    // The current column is kept so only the row moves; with no current cell the first column is
    // used.
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    grid->setCurrentIndex(model->index(row, column));
    if (rowPosition < 0)
        return;
    // The row's top is read after it is made current, so any scrolling that caused is already
    // counted.
    const int height = grid->verticalHeader()->defaultSectionSize();
    const int top = grid->rowViewportPosition(row);
    // A zero height would divide by zero below, and a negative top leaves the scroll as it is.
    if (height <= 0 || top < 0)
        return;
    // Example: the row is now at 250 px, was at 50, height 20: (250 - 50) / 20 rounds to 10, so
    // the bar moves down 10 items or 200 pixels and the row shows at 50 again.
    const int rows = int(std::lround(double(top - rowPosition) / height));
    if (rows != 0) {
        QScrollBar *bar = grid->verticalScrollBar();
        // The bar counts rows in per-item scrolling and pixels otherwise.
        const int step
            = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : height;
        bar->setValue(bar->value() + rows * step);
    }
}

bool GridValueChanged(const Variant &oldValue, const Variant &newValue, qint32 a, qint32 b, int c)
{
    // A Null on either side cannot be compared as text, so a, b and c decide: a 0, b 0, c -1
    // counts as changed, while a 2, b 2 does not.
    if (missing(oldValue) || missing(newValue))
        return a != b || (a == 0 && c == -1);
    // Two values with the same text count as unchanged whatever their types.
    return oldValue.toText() != newValue.toText();
}

void MouseCellDirection(QTableView *grid, int &mode, const QPoint &position)
{
    // mode is only set from 0, so a direction already chosen is never overwritten.
    if (!grid || mode != 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = grid->rowAt(position.y());
    const int column = grid->columnAt(position.x());
    // With no current cell, or a point below every row (rowAt gives -1), mode stays 0; points
    // below or right of the current cell leave it 0 as well.
    if (!current.isValid() || row < 0)
        return;
    // A row above wins whatever the column; on the same row only a column left of the current one
    // counts, and a point outside every column (-1) does not.
    if (row < current.row())
        mode = 3;
    else if (row == current.row() && column >= 0 && column < current.column())
        mode = 2;
}

void SetColumnStyleFont(QTableView *grid, int column, int property, const Variant &value)
{
    GridModel *model = modelOf(grid);
    if (!model)
        return;
    const QString name = styleName(column);
    // Starts from the set's own font when the name is among the sets (the index equals the count
    // when it is not), otherwise from the grid's font, so one call changes one property and keeps
    // the rest.
    QFont font = model->styleSetIndex(name) < model->styleSetCount() ? model->styleSetFont(name)
                                                                     : grid->font();
    switch (property) {
    case 1:
        font.setFamily(value.toText());
        break;
    case 2:
        font.setPointSizeF(value.toDouble());
        break;
    case 3:
        // Any non-zero number turns the flag on, so both 1 and -1 set italic.
        font.setItalic(value.toInt64() != 0);
        break;
    case 4:
        font.setBold(value.toInt64() != 0);
        break;
    case 5:
        font.setUnderline(value.toInt64() != 0);
        break;
    case 6:
        font.setStrikeOut(value.toInt64() != 0);
        break;
    default:
        break;
    }
    // The set is written and assigned even for an unknown property, giving the column a set that
    // holds the starting font.
    model->setStyleSetFont(name, font);
    model->setColumnStyleSet(column, name);
}

Variant ColumnStyleFont(QTableView *grid, int column, int property)
{
    GridModel *model = modelOf(grid);
    // A column without a style-set name answers an empty Variant rather than the grid's font.
    if (!model || model->columnStyleSet(column).isEmpty())
        return Variant();
    const QFont font = model->styleSetFont(model->columnStyleSet(column));
    switch (property) {
    case 1:
        return Variant(font.family());
    case 2:
        return Variant(font.pointSizeF());
    case 3:
        // Flags come back as -1 for on and 0 for off, which SetColumnStyleFont reads back as on
        // and off.
        return Variant(font.italic() ? -1 : 0);
    case 4:
        return Variant(font.bold() ? -1 : 0);
    case 5:
        return Variant(font.underline() ? -1 : 0);
    case 6:
        return Variant(font.strikeOut() ? -1 : 0);
    default:
        return Variant();
    }
}

int StyleSetIndex(QTableView *grid, const QString &name)
{
    GridModel *model = modelOf(grid);
    return model ? model->styleSetIndex(name) : 0;
}

void NextEditableCell(
    QTableView *grid, int &direction, int &column, int &row, const QList<int> &unlockInNewRow)
{
    GridModel *model = modelOf(grid);
    const QModelIndex current = grid ? grid->currentIndex() : QModelIndex();
    // column and row are always filled from the current cell (0 and 0 without one), even when the
    // direction is refused just below.
    column = current.isValid() ? current.column() : 0;
    row = current.isValid() ? current.row() : 0;
    if (!model || (direction != 1 && direction != 2)) {
        direction = 0;
        return;
    }
    const int columns = model->columnCount();
    // A column is a stop only when it is shown and not locked; locks are per column, not per cell.
    auto editable = [&](int c) { return !grid->isColumnHidden(c) && !model->isColumnLocked(c); };
    const int step = direction == 1 ? 1 : -1;
    // The scan starts at the current column itself, so an editable current column is returned
    // unchanged. Example: columns 0 to 4, current 2, direction 1, column 2 locked and 3 hidden
    // gives 4.
    for (int c = column; c >= 0 && c < columns; c += step) {
        if (editable(c)) {
            column = c;
            direction = 0;
            return;
        }
    }
    // With no stop left in this row, the row moves and takes its first (forward) or last
    // (backward) editable column, falling back to 0 or to the last column when none is editable.
    if (direction == 1) {
        ++row;
        // Going past the last row adds a blank row, and the listed columns are unlocked only when
        // that succeeds; row becomes the old row count either way.
        if (row >= model->rowCount() && model->appendBlankRow()) {
            for (int c : unlockInNewRow)
                model->setColumnLocked(c, false);
        }
        column = 0;
        for (int c = 0; c < columns; ++c)
            if (editable(c)) {
                column = c;
                break;
            }
    } else {
        // From row 0 this gives -1.
        --row;
        column = columns - 1;
        for (int c = columns - 1; c >= 0; --c)
            if (editable(c)) {
                column = c;
                break;
            }
    }
    direction = 0;
}

void SelectAllText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

bool ExportGridHtml(QTableView *grid, const QString &fileName)
{
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model)
        return false;
    // Hidden columns are left out of both the captions and the cells, so the table matches what
    // the grid shows.
    QString table = QStringLiteral("<table border=\"1\">\n<tr>");
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            table += QStringLiteral("<th>%1</th>")
                         .arg(model->headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    table += QStringLiteral("</tr>\n");
    for (int r = 0; r < model->rowCount(); ++r) {
        table += QStringLiteral("<tr>");
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                table += QStringLiteral("<td>%1</td>")
                             .arg(model->data(model->index(r, c)).toString().toHtmlEscaped());
        table += QStringLiteral("</tr>\n");
    }
    table += QStringLiteral("</table>\n");

    QString page;
    // The template is looked for in the folder of the running executable.
    QFile templ(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qvtpl.htm")));
    if (templ.open(QIODevice::ReadOnly | QIODevice::Text)) {
        page = QString::fromUtf8(templ.readAll());
        // The table goes in before the last "</body>", matched in any case; a template without one
        // gets the table appended at its end.
        const int end = int(page.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive));
        page = end < 0 ? page + table : page.insert(end, table);
    } else {
        page
            = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n")
            + table + QStringLiteral("</body></html>\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file as it was.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(page.toUtf8());
    return out.commit();
}

void SetFontCharset(QWidget *control, int charset)
{
    Q_UNUSED(control);
    Q_UNUSED(charset);
}

} // namespace QV_GRIDS
