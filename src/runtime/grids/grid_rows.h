// The rows of a list grid, read once from the database and kept in memory in their converted
// form, and the model the grid shows them through: the panel's loader appends the rows in
// display order (or the load puts them in the order of a column, as its header sorts it), a
// click on a column header sorts them (ascending the first time, reversing on every further
// click of the column), and the panel writes its current row back into them.
// A value is checked against its column as it would be against a field of the database.
#pragma once

#include "platform/db/db_error.h"
#include "platform/db/table_cursor.h"
#include "runtime/grids/grid_model.h"
#include "runtime/grids/sort_turns.h"

#include <QList>
#include <memory>
#include <vector>

class GridRows : public GridModel
{
    Q_OBJECT
public:
    explicit GridRows(const QList<db::FieldDef> &columns, QObject *parent = nullptr);
    ~GridRows() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    const db::FieldDef &column(int c) const { return m_columns[c]; }
    db::FieldType columnType(int c) const override { return m_columns[c].type; }
    QString columnName(int c) const override { return m_columns[c].name; }

    // A load replaces every row at once: the views keep showing the rows they have until
    // endLoad(), and a load in which a row was refused leaves them as they were.
    void beginLoad();
    // One row, values in column order (a missing tail is Null); false when a value does not
    // fit its column (error says which), and the load then keeps nothing.
    bool append(const Variant *values, int count, db::DbError *error = nullptr);
    bool append(const QList<Variant> &values, db::DbError *error = nullptr)
    {
        return append(values.constData(), int(values.size()), error);
    }
    // One row read straight from a cursor's current row: each column from its field, as a row
    // loader reads it (Null gives an empty text, 0 or the empty date), or from the loader's own
    // value where it gives one.
    struct FromCursor
    {
        db::TableCursor::Field field;
        const Variant *value = nullptr;
    };
    bool append(const db::TableCursor &cursor, const FromCursor *columns, int count,
        db::DbError *error = nullptr);
    // True when the rows loaded are now the grid's.
    bool endLoad();
    // Every load ends with its rows in this column's ascending order, the one its header sort
    // gives (-1, the default: in the order appended); rows of equal values keep the order they
    // were appended in, and the header sorts keep that order for their ties.
    void setLoadOrder(int column) { m_loadOrder = column; }
    void clear();

    Variant value(int row, int column) const override;
    bool setValue(int row, int column, const Variant &value) override;
    bool setValue(int row, int column, const Variant &value, db::DbError *error);
    // A row's bookmark is its place in the load (from 1), kept through sorts.
    qint64 bookmark(int row) const override;
    int line(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;
    // A row after the last line; its bookmark, 0 when a value does not fit.
    qint64 appendRow(const QList<Variant> &values, db::DbError *error = nullptr);
    bool appendBlankRow() override { return appendRow({}) != 0; }

    void sortByColumn(int column) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool nextDescending(int column) const { return m_turns.nextDescending(column); }

private:
    struct Store;
    class CellWriter;
    void sortRows(int column, int order);
    int compare(int a, int b, int column) const;
    // The row's place in the load's order (the place it was appended in, without a load order).
    int placeInLoad(int row) const
    {
        return m_placeInLoad.empty() ? row : m_placeInLoad[size_t(row)];
    }

    QList<db::FieldDef> m_columns;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Store> m_loading;
    bool m_loadFailed = false;
    // Display position to place in the load, and back (built when first asked).
    std::vector<int> m_order;
    mutable std::vector<int> m_positionOf;
    int m_loadOrder = -1;
    std::vector<int> m_placeInLoad;
    ColumnSortTurns m_turns;
};
