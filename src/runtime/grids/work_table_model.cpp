/*
 * Shows a WorkTable in a grid by reading its rows in blocks of BlockRows, keeping at most
 * MaxBlocks of them and dropping the least recently used. The table's aboutToChange and changed
 * signals bracket a model reset that empties the cache and rereads the row count, and cellChanged
 * refreshes one cached row. Edits go to the table by bookmark. Header sorts go to a QVSUBOR bound
 * to the same table.
 */
#include "runtime/grids/work_table_model.h"

#include "platform/db/dynaset.h"

WorkTableModel::WorkTableModel(WorkTable *table, QObject *parent)
    : GridModel(parent)
{
    setWorkTable(table);
}

void WorkTableModel::setWorkTable(WorkTable *table)
{
    beginResetModel();
    // Connections to the former table are cut so its signals no longer reset this model.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_table = table;
    // The sorter follows the table, taking its database and name.
    m_sorter.SubTable(table);
    if (table) {
        m_connections << connect(
            table, &WorkTable::aboutToChange, this, &WorkTableModel::beginChange)
                      << connect(table, &WorkTable::changed, this, &WorkTableModel::endChange)
                      << connect(
                             table, &WorkTable::cellChanged, this, &WorkTableModel::onCellChanged);
    }
    dropCache();
    // The row count is read here and on each change, and rowCount() answers from it.
    m_rows = table ? table->rowCount() : 0;
    m_changing = false;
    endResetModel();
}

void WorkTableModel::dropCache()
{
    m_blocks.clear();
    m_recent.clear();
}

void WorkTableModel::beginChange()
{
    // A second aboutToChange before changed would begin a nested reset; the flag keeps a single
    // begin for each end.
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
}

void WorkTableModel::endChange()
{
    // A changed signal without a prior aboutToChange still gets its own beginResetModel, so resets
    // stay paired.
    if (!m_changing)
        beginResetModel();
    dropCache();
    m_rows = m_table ? m_table->rowCount() : 0;
    m_changing = false;
    endResetModel();
}

void WorkTableModel::reload()
{
    beginChange();
    endChange();
}

int WorkTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int WorkTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->columnCount();
}

const WorkTable::Row *WorkTableModel::row(int r) const
{
    // During a change and outside the counted rows no row is given, so views read Null values.
    if (m_changing || !m_table || r < 0 || r >= m_rows)
        return nullptr;
    // With 100 rows to a block, for example, row 250 would be entry 50 of block 2.
    const int number = r / BlockRows;
    auto it = m_blocks.find(number);
    if (it == m_blocks.end()) {
        auto block = std::make_shared<Block>();
        // A failed read caches nothing, so the next request for the block reads again.
        if (!m_table->readRows(number * BlockRows, BlockRows, block.get()))
            return nullptr;
        // At the limit, the least recently used block (the back of m_recent) is dropped before the
        // new one goes in.
        if (m_blocks.size() >= MaxBlocks) {
            m_blocks.remove(m_recent.back());
            m_recent.pop_back();
        }
        it = m_blocks.insert(number, block);
        m_recent.push_front(number);
    } else if (m_recent.front() != number) {
        m_recent.remove(number);
        m_recent.push_front(number);
    }
    const Block &b = *it.value();
    const size_t i = size_t(r % BlockRows);
    // A short last block gives null for rows past its end.
    return i < b.size() ? &b[i] : nullptr;
}

db::FieldType WorkTableModel::columnType(int column) const
{
    return m_table ? m_table->column(column).type : db::FieldType::Text;
}

QString WorkTableModel::columnName(int column) const
{
    return m_table ? m_table->column(column).name : QString();
}

int WorkTableModel::line(int r) const
{
    const WorkTable::Row *w = row(r);
    return w ? w->line : -1;
}

bool WorkTableModel::appendBlankRow()
{
    return m_table && m_table->appendRow({}) != 0;
}

Variant WorkTableModel::value(int r, int column) const
{
    const WorkTable::Row *w = row(r);
    if (!w || column < 0 || column >= int(w->values.size()))
        return Variant::null();
    return w->values[size_t(column)];
}

qint64 WorkTableModel::bookmark(int r) const
{
    const WorkTable::Row *w = row(r);
    return w ? w->bookmark : 0;
}

int WorkTableModel::rowOfBookmark(qint64 bookmark) const
{
    // Bookmark 0 never names a row, since bookmark() gives 0 when there is none.
    if (!m_table || bookmark == 0)
        return -1;
    WorkTable::Row target;
    // The target's line is needed for the count below; a bookmark that cannot be read gives -1.
    if (!m_table->readRow(bookmark, &target))
        return -1;
    // Cached blocks answer without a query when they hold the row.
    for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it) {
        const Block &b = *it.value();
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i].bookmark == bookmark)
                return it.key() * BlockRows + int(i);
    }
    db::Database *wdb = m_table->database();
    QString table, line;
    db::quoteIdentifier(m_table->name(), &table);
    db::quoteIdentifier(WorkLineField, &line);
    // Counts the rows before the target in line order, with ties broken by bookmark; with 4 rows
    // before it, the target is row 4.
    db::Dynaset before(*wdb,
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 < ? OR (%2 = ? AND %3 < ?)")
            .arg(table, line, db::Database::bookmarkColumn()),
        { Variant(target.line), Variant(target.line), Variant(double(bookmark)) });
    if (!before.open() || before.eof())
        return -1;
    return int(before.value(0).toInt64());
}

bool WorkTableModel::setValue(int r, int column, const Variant &v)
{
    // A row that cannot be read gives bookmark 0, and the write is refused.
    const qint64 b = bookmark(r);
    if (!m_table || b == 0)
        return false;
    return m_table->setCell(b, column, v);
}

void WorkTableModel::onCellChanged(qint64 bookmark, int column)
{
    // Only cached rows are refreshed here; an uncached row is read fresh when next shown, and no
    // signal is sent for it.
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        Block &b = *it.value();
        for (size_t i = 0; i < b.size(); ++i) {
            if (b[i].bookmark != bookmark)
                continue;
            WorkTable::Row fresh;
            // If the reread fails, the old cached row stays, but the cell is still reported as
            // changed.
            if (m_table && m_table->readRow(bookmark, &fresh))
                b[i] = fresh;
            const QModelIndex cell = this->index(it.key() * BlockRows + int(i), column);
            emit dataChanged(cell, cell);
            return;
        }
    }
}

void WorkTableModel::sortByColumn(int column)
{
    // No order is given, so the column's own turn alternates; there is no cursor to move.
    m_sorter.Reorder(nullptr, column);
}

void WorkTableModel::sort(int column, Qt::SortOrder order)
{
    // Qt's descending order maps to 1, and ascending maps to 0.
    m_sorter.Reorder(nullptr, column, order == Qt::DescendingOrder ? 1 : 0);
}
