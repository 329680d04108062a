// The work table of one grid: the rows a panel shows, copied from the database in display order
// into WorkDb with their line number "QV SF LINE" and the index "QV KEY". The grid reads and
// writes it through WorkTableModel; the panel refills it and drops it when it closes.
#pragma once

#include "platform/db/statement.h"
#include "platform/db/table_cursor.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

inline const QString WorkLineField = QStringLiteral("QV SF LINE");
inline const QString WorkKeyIndex = QStringLiteral("QV KEY");

class WorkTable : public QObject
{
    Q_OBJECT
public:
    // One row as read: its bookmark (to write it back), its line and the grid columns' values.
    struct Row
    {
        qint64 bookmark = 0;
        int line = 0;
        std::vector<Variant> values;
    };

    // Creates the work database when needed and a table of a random name with "QV SF LINE" and
    // the columns in grid order. A failure is shown (" Error creating SubFile" and the number,
    // or "Serializer Error" when ten names in a row are taken) and gives nullptr.
    static std::unique_ptr<WorkTable> create(
        const QList<db::FieldDef> &columns, QObject *parent = nullptr);
    ~WorkTable() override;

    QString name() const { return m_name; }
    // The work database this table lives in; null once it was closed.
    db::Database *database() const;
    int columnCount() const { return int(m_columns.size()); }
    const db::FieldDef &column(int c) const { return m_columns[c]; }
    // The engine's name of one of this table's indexes ("QV KEY", a sort index).
    QString indexName(const QString &index) const;

    int rowCount() const;

    // Refills the table in one transaction: every row is removed first, each append gets the
    // next line (0, 1, 2, ...). Rolled back unless committed; views are told on commit.
    class Refill
    {
    public:
        explicit Refill(WorkTable &table);
        ~Refill();
        Refill(const Refill &) = delete;
        Refill &operator=(const Refill &) = delete;

        bool ok() const { return !m_error; }
        // Values in grid column order; a missing tail is Null. Returns the row's bookmark, 0 on
        // failure (a value too wide for its field, for instance: error() says which).
        qint64 append(const QList<Variant> &values);
        qint64 append(const Variant *values, int count);
        int lines() const { return m_line + 1; }
        bool commit();
        const db::DbError &error() const { return m_error; }

    private:
        bool bindRow(const Variant *values, int count);

        WorkTable &m_table;
        std::optional<db::Transaction> m_transaction;
        db::Statement m_insert;
        std::vector<QByteArray> m_texts;
        int m_line = -1;
        db::DbError m_error;
    };

    // Removes every row.
    bool clear(db::DbError *error = nullptr);
    // Adds one row after the last line; returns its bookmark, 0 on failure.
    qint64 appendRow(const QList<Variant> &values, db::DbError *error = nullptr);

    // Rows in display order ("QV SF LINE", then insertion), from position first on. Reads keep
    // the places they pass, so reading block after block costs the rows read, not the rows
    // before them.
    bool readRows(int first, int count, std::vector<Row> *rows, db::DbError *error = nullptr) const;
    bool readRow(qint64 bookmark, Row *row) const;
    // The bookmark of the first row with that line, 0 when there is none.
    qint64 bookmarkOfLine(int line) const;
    // Writes one cell of a row; the value must fit its field.
    bool setCell(qint64 bookmark, int column, const Variant &value, db::DbError *error = nullptr);

    // A table cursor on the work table ordered by "QV KEY", for panels that walk it.
    std::unique_ptr<db::TableCursor> openCursor(db::DbError *error = nullptr) const;

    // Drops the table; views see an empty table afterwards.
    void drop();
    bool dropped() const { return m_dropped; }

    // Tells the views that rows changed outside this object (a cursor write, a sort).
    void notifyChanged();
    void notifyAboutToChange();

signals:
    void aboutToChange();
    void changed();
    void cellChanged(qint64 bookmark, int column);

private:
    WorkTable(
        const QString &name, const QList<db::FieldDef> &columns, quint64 serial, QObject *parent);
    QString quotedColumns() const;

    // Where a row stands in display order.
    struct Place
    {
        bool lineIsNull = false;
        qint64 line = 0;
        qint64 bookmark = 0;
    };
    static constexpr int PlaceStride = 256;
    bool walk(const Place *from, int limit, bool values,
        const std::function<void(const db::Statement &)> &row, db::DbError *error) const;
    static Place placeOf(const db::Statement &row);

    QString m_name;
    QString m_quoted;
    QList<db::FieldDef> m_columns;
    quint64 m_serial = 0;
    bool m_dropped = false;
    // Known places by position, good while the work database has not changed since.
    mutable std::map<int, Place> m_places;
    mutable quint64 m_placesGeneration = 0;
};
