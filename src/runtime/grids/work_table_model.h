// The table model a grid shows a work table through: rows in "QV SF LINE" order, read in blocks
// on demand and cached, so a grid of tens of thousands of rows opens at once; cells the grid
// edits are written back to the work table.
#pragma once

#include "runtime/data/work_table.h"
#include "runtime/grids/grid_model.h"
#include "runtime/grids/qvsubor.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <list>
#include <memory>

class WorkTableModel : public GridModel
{
    Q_OBJECT
public:
    explicit WorkTableModel(WorkTable *table = nullptr, QObject *parent = nullptr);

    void setWorkTable(WorkTable *table);
    WorkTable *workTable() const { return m_table; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    db::FieldType columnType(int column) const override;
    QString columnName(int column) const override;
    // A sort the view asks for in a given order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    Variant value(int row, int column) const override;
    bool setValue(int row, int column, const Variant &value) override;
    qint64 bookmark(int row) const override;
    int line(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;
    bool appendBlankRow() override;

    void sortByColumn(int column) override;
    QVSUBOR &sorter() { return m_sorter; }

    // Reads everything again (after writes made behind the table's back).
    void reload();

    static constexpr int BlockRows = 256;

private:
    using Block = std::vector<WorkTable::Row>;
    const WorkTable::Row *row(int r) const;
    void beginChange();
    void endChange();
    void onCellChanged(qint64 bookmark, int column);
    void dropCache();

    QPointer<WorkTable> m_table;
    QVSUBOR m_sorter;
    int m_rows = 0;
    bool m_changing = false;
    QList<QMetaObject::Connection> m_connections;

    static constexpr int MaxBlocks = 64;
    mutable QHash<int, std::shared_ptr<Block>> m_blocks;
    mutable std::list<int> m_recent; // block numbers, most recent first
};
