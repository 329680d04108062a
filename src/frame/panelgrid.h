// PanelGrid: one grid of a work panel and the rows it shows: the rows the panel's loader reads
// from the base tables, kept in memory in their converted form (GridRows) and shown through
// them, sorted on a header click, read back and written row by row, let go on close.
#pragma once

#include "frame/grid_column.h"
#include "platform/db/schema_def.h"
#include "platform/values/variant.h"
#include "runtime/grids/grid_rows.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <span>

#include "platform/grid/datagrid.h"

class WorkPanel;

class PanelGrid : public QObject
{
    Q_OBJECT
public:
    struct Column
    {
        QString caption;
        db::FieldDef field; // name, type and width of the work-table column
        int widthChars = 10; // shown width
        int fieldLength = 0; // characters an edited cell takes; 0: the field's width
        QString picture; // how numbers and dates are shown
        bool locked = true;
    };

    // One row of a panel's table of grid columns, in the order of the work table's fields.
    using ColumnSpec = GridColumnSpec;
    // The locked grid columns of such a table.
    static QList<Column> columns(std::span<const ColumnSpec> specs);
    // Gives the created grid's columns the table's widths (pixels from a row's size) and
    // visibility. They keep those widths: a list wider than the grid scrolls sideways.
    void setColumnWidths(
        std::span<const ColumnSpec> specs, const std::function<int(const ColumnSpec &)> &pixels);

    // The widest texts a column can show: every digit place of its picture filled, in the
    // positive and the negative section; a date of two-digit day and month; a code of up to
    // three characters in wide letters. A longer text has none: it is cut like a name.
    static QStringList widestTexts(const Column &column);
    // Fits the shown columns into the grid's width, so that the list never scrolls sideways:
    // each one as wide as its caption and the widest value its picture can show, the elastic
    // one (a long text, cut short with "…") taking the room left.
    void fitColumns(int elasticColumn);

    PanelGrid(WorkPanel *panel, DataGrid *grid, const QList<Column> &columns);
    ~PanelGrid() override;

    // Makes the grid's rows and shows them.
    bool create();
    // Reads the rows again: the loader calls add() for each row that passes the panel's filter,
    // and stops when add() refuses a row (the grid then keeps the rows it had).
    using Loader = std::function<void(PanelGrid &)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    // The rows of every load shown in this column's order, the one its header sort gives
    // (GridRows::setLoadOrder): a list of names reads them by an index of the engine's and
    // shows them in the alphabet's order.
    void setLoadOrder(int column);
    // Reloads; with toFirstRow the grid then stands on the first loaded row. The list stays
    // scrolled sideways as far as it was.
    void reload(bool toFirstRow);
    // Reloads from the first row; with keepLine the grid then stands again on the line it stood
    // on, at the same height, when the list still has that line.
    void reloadKeepingLine(bool keepLine);
    // One row in column order; false when it cannot be added (the reload stops).
    bool add(const QList<Variant> &values);
    bool add(const Variant *values, int count);
    // One row read straight from the cursor's current row (GridRows::FromCursor).
    bool add(const db::TableCursor &cursor, const GridRows::FromCursor *columns, int count);
    int loadedLines() const { return m_loadedLines; }

    // A column of marks (after create()): 1 shows ☑, any other value ☐, centred and in the
    // colour; a click on it runs the action under the panel's event guard.
    void setMarkColumn(int column, const QColor &colour, std::function<void()> onClick);
    // Colours the line's cells with a style set (fore and back names and colours, RGB with red
    // in the low byte), but for the columns that keep the grid's own colours; an empty fore name
    // gives every one of those cells back the grid's colours.
    void paintRow(int row, const QString &fore, const QString &back, qint32 foreRgb, qint32 backRgb,
        const QList<int> &plainColumns);
    // F1 in the grid runs the help when the current column is one of these, and nothing
    // elsewhere in the grid.
    void setHelp(const QList<int> &columns, std::function<void()> help);

    DataGrid *grid() const { return m_grid; }
    const QList<Column> &columns() const { return m_columns; }
    GridRows *model() const { return m_rows; }
    bool isEmpty() const;
    int rowCount() const;
    int currentRow() const;
    // The current row's values in column order (empty when there is none).
    QList<Variant> currentValues() const;
    Variant value(int row, int column) const;
    bool setCurrentValues(const QList<Variant> &values);
    // Makes the row current, in the current column or else the first shown one.
    void setCurrentRow(int row);
    int firstVisibleColumn() const;
    void drop();
    // The panel is being destroyed: stop watching the grid and leave it alone from now on.
    void detach();

signals:
    // The current row or column changed (not while loading).
    void rowChanged();
    // Rows came or went: a reload ended, or a row was added or removed.
    void rowsChanged();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<WorkPanel> m_panel;
    QPointer<DataGrid> m_grid;
    QList<Column> m_columns;
    GridRows *m_rows = nullptr;
    Loader m_loader;
    int m_loadOrder = -1;
    int m_loadedLines = -1;
    bool m_loading = false;
    bool m_detached = false;
    QList<int> m_helpColumns;
    std::function<void()> m_help;
};
