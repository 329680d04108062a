// PanelGrid: one grid of a work panel and the rows it shows: the rows the panel's loader reads
// from the base tables, kept in memory in their converted form (GridRows) and shown through
// them, sorted on a header click, read back and written row by row, let go on close.
#pragma once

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
    struct ColumnSpec
    {
        const char *caption;
        const char *field;
        db::FieldType type;
        int width; // field width of a text
        int size; // the column's width on the form, in the panel's own unit
        bool shown;
        const char *picture;
        int length;
    };
    // The locked grid columns of such a table.
    static QList<Column> columns(std::span<const ColumnSpec> specs);

    PanelGrid(WorkPanel *panel, DataGrid *grid, const QList<Column> &columns);
    ~PanelGrid() override;

    // Makes the grid's rows and shows them.
    bool create();
    // Reads the rows again: the loader calls add() for each row that passes the panel's filter,
    // and stops when add() refuses a row (the grid then keeps the rows it had).
    using Loader = std::function<void(PanelGrid &)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    // Reloads; with toFirstRow the grid then stands on the first loaded row.
    void reload(bool toFirstRow);
    // One row in column order; false when it cannot be added (the reload stops).
    bool add(const QList<Variant> &values);
    bool add(const Variant *values, int count);
    // One row read straight from the cursor's current row (GridRows::FromCursor).
    bool add(const db::TableCursor &cursor, const GridRows::FromCursor *columns, int count);
    int loadedLines() const { return m_loadedLines; }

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

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<WorkPanel> m_panel;
    QPointer<DataGrid> m_grid;
    QList<Column> m_columns;
    GridRows *m_rows = nullptr;
    Loader m_loader;
    int m_loadedLines = -1;
    bool m_loading = false;
    bool m_detached = false;
};
