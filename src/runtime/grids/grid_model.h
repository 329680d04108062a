// The table model a data grid shows its rows through, whatever keeps them (rows kept in memory
// by GridRows, or a work table by WorkTableModel): column captions, locks, how a value is shown
// (a picture) and edited, and the columns' font style sets.
#pragma once

#include "platform/db/schema_def.h"
#include "platform/values/variant.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

Q_DECLARE_METATYPE(Variant)

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1, // the cell as a Variant (QVariant::fromValue<Variant>)
        BookmarkRole, // the row's bookmark (qint64)
        LineRole, // the row's line in display order
    };

    using QAbstractTableModel::QAbstractTableModel;

    // What keeps the rows answers these.
    virtual db::FieldType columnType(int column) const = 0;
    virtual QString columnName(int column) const = 0;
    virtual Variant value(int row, int column) const = 0;
    // The value must fit its column; false when it does not (nothing is written then).
    virtual bool setValue(int row, int column, const Variant &value) = 0;
    // A row's identity, which a sort does not change; 0 for none.
    virtual qint64 bookmark(int row) const = 0;
    virtual int line(int row) const = 0;
    // The row that shows a bookmark, -1 when none does.
    virtual int rowOfBookmark(qint64 bookmark) const = 0;
    // A click on a column header: ascending first, then reversing on every click of it.
    virtual void sortByColumn(int column) = 0;
    // An empty row after the last line.
    virtual bool appendBlankRow() = 0;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
        int role = Qt::EditRole) override;

    // Column set-up, as the grid's columns have it: caption, locked (no editing), and how the
    // value is shown (a picture); unlocked columns are editable.
    void setColumnCaption(int column, const QString &caption);
    void setColumnLocked(int column, bool locked);
    bool isColumnLocked(int column) const;
    void setAllColumnsLocked(bool locked);
    void setColumnFormatter(int column, std::function<QString(const Variant &)> format);

    // Named style sets (fonts) a column can show its cells with.
    int styleSetCount() const { return int(m_styleNames.size()); }
    int styleSetIndex(const QString &name) const; // styleSetCount() when there is none
    QFont styleSetFont(const QString &name) const;
    void setStyleSetFont(const QString &name, const QFont &font); // creates the set when missing
    QString columnStyleSet(int column) const;
    void setColumnStyleSet(int column, const QString &name);

    // The cell's text as the grid shows and edits it: dates "dd/mm/yyyy", an empty text for
    // Null and the empty date, numbers with "." as decimal point.
    static QString editText(const Variant &value, db::FieldType type);
    // The value of an edited text for a field; nothing when the text does not read as one.
    static std::optional<Variant> parseText(const QString &text, db::FieldType type);

private:
    QHash<int, QString> m_captions;
    QHash<int, bool> m_locked;
    bool m_allLocked = false;
    QHash<int, std::function<QString(const Variant &)>> m_formatters;
    QStringList m_styleNames;
    QHash<QString, QFont> m_styleFonts;
    QHash<int, QString> m_columnStyles;
};
