// The table model a grid shows a work table through: rows in "QV SF LINE" order, read in blocks
// on demand and cached, so a grid of tens of thousands of rows opens at once; cells the grid
// edits are written back to the work table with setData.
#pragma once

#include "runtime/qvsubor.h"
#include "runtime/work_table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <list>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(Variant)

class WorkTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1, // the cell as a Variant (QVariant::fromValue<Variant>)
        BookmarkRole,                 // the row's bookmark in the work table (qint64)
        LineRole,                     // the row's "QV SF LINE"
    };

    explicit WorkTableModel(WorkTable *table = nullptr, QObject *parent = nullptr);

    void setWorkTable(WorkTable *table);
    WorkTable *workTable() const { return m_table; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // A sort the view asks for in a given order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Column set-up, as the grid's columns have it: caption, locked (no editing), and how the
    // value is shown (a picture); unlocked columns are editable.
    void setColumnCaption(int column, const QString &caption);
    void setColumnLocked(int column, bool locked);
    bool isColumnLocked(int column) const;
    void setAllColumnsLocked(bool locked);
    void setColumnFormatter(int column, std::function<QString(const Variant &)> format);

    Variant value(int row, int column) const;
    bool setValue(int row, int column, const Variant &value);
    qint64 bookmark(int row) const;
    // The row that shows a bookmark, -1 when none does.
    int rowOfBookmark(qint64 bookmark) const;

    // A click on a column header: ascending first, then reversing on every click of it.
    void sortByColumn(int column);
    QVSUBOR &sorter() { return m_sorter; }

    // Reads everything again (after writes made behind the table's back).
    void reload();

    // The cell's text as the grid shows and edits it: dates "dd/mm/yyyy", an empty text for
    // Null and the empty date, numbers with "." as decimal point.
    static QString editText(const Variant &value, db::FieldType type);
    // The value of an edited text for a field; nothing when the text does not read as one.
    static std::optional<Variant> parseText(const QString &text, db::FieldType type);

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
    QHash<int, QString> m_captions;
    QHash<int, bool> m_locked;
    bool m_allLocked = false;
    QHash<int, std::function<QString(const Variant &)>> m_formatters;
    QList<QMetaObject::Connection> m_connections;

    static constexpr int MaxBlocks = 64;
    mutable QHash<int, std::shared_ptr<Block>> m_blocks;
    mutable std::list<int> m_recent; // block numbers, most recent first
};
