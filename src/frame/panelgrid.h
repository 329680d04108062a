// PanelGrid: one grid of a work panel bound to its work table: the table made with the grid's
// columns when the panel opens, refilled from the base table by the panel's loader, shown
// through a table model, sorted on a header click, read back row by row, dropped on close.
#pragma once

#include "platform/db/schema_def.h"
#include "platform/values/variant.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <span>

#include "platform/grid/datagrid.h"

class WorkPanel;
class WorkTable;
class WorkTableModel;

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

    // Creates the work table and shows it; false when it cannot (the error was shown).
    bool create();
    // Empties and refills the work table: the loader calls add() for each row that passes the
    // panel's filter, and may stop by returning false from add's caller.
    using Loader = std::function<void(PanelGrid &)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    // Reloads; with toFirstRow the grid then stands on the first loaded row.
    void reload(bool toFirstRow);
    // One row in column order; false when it cannot be added (the reload stops).
    bool add(const QList<Variant> &values);
    int loadedLines() const { return m_loadedLines; }

    DataGrid *grid() const { return m_grid; }
    const QList<Column> &columns() const { return m_columns; }
    WorkTableModel *model() const { return m_model; }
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
    std::unique_ptr<WorkTable> m_table;
    WorkTableModel *m_model = nullptr;
    Loader m_loader;
    void *m_refill = nullptr;
    int m_loadedLines = -1;
    bool m_loading = false;
    bool m_detached = false;
};
