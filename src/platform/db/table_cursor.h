// A table cursor in the manner the procedures were written against: a table opened on a named
// index, seek on a key prefix, walk in index order, fields by name, and pessimistic
// addNew/edit/update/remove of the current row.
#pragma once

#include "platform/db/database.h"
#include "platform/db/field_value.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {

class TableCursor : private OpenRead
{
public:
    enum class Seek { Equal, GreaterOrEqual, Greater, LessOrEqual, Less };
    enum class EditMode { None, Edit, AddNew };

    TableCursor(Database &db, const QString &table, const QString &index = QString(),
        bool readOnly = false);
    ~TableCursor();
    TableCursor(const TableCursor &) = delete;
    TableCursor &operator=(const TableCursor &) = delete;

    // Opens on the index and moves to the first row; an empty table is not an error.
    bool open(DbError *error = nullptr);
    bool isOpen() const { return m_def != nullptr; }
    void close();
    bool setIndex(const QString &index, DbError *error = nullptr);
    const TableDef &definition() const { return *m_def; }
    const IndexDef *currentIndex() const { return m_index ? &*m_index : nullptr; }

    // Positions on the first row (in index order) that satisfies the comparison with the leading
    // index fields; returns false and sets noMatch() when there is none.
    bool seek(Seek op, const QList<Variant> &key);
    bool noMatch() const { return m_noMatch; }
    bool eof() const { return !m_hasRow; }
    bool hasCurrentRow() const { return m_hasRow && !m_deleted; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // The rowid of the current row, and back.
    qint64 bookmark() const { return m_rowid; }
    bool gotoBookmark(qint64 bookmark);
    qint64 lastModified() const { return m_lastModified; }

    // The fields a walk reads: only these, and those of the current index, are read from each
    // row. A field left out is still read when asked for, from the row itself, and from then on
    // the walk reads every field. Empty: every field (as when never called). False when a name
    // is not a field of the table.
    bool selectFields(const QStringList &fields, DbError *error = nullptr);

    // A field's place in the row, found once for a walk: a read by it spares the lookup by name
    // on every row. An unknown name gives a place that reads as Null.
    struct Field
    {
        int index = -1;
    };
    Field field(const QString &name) const { return Field { m_def ? fieldIndex(name) : -1 }; }
    Variant value(Field field) const;
    // As a row loader reads the field: Null gives an empty text, 0 or the empty date, in the
    // field's own kind.
    Variant loaded(Field field) const;
    // The field handed to the sink, straight from the engine's row when the cursor stands on it,
    // without a Variant made for it.
    void read(Field field, FieldSink &sink) const;
    // Row-loader reads by place, straight from the engine's row: Null gives an empty text, 0
    // or the empty date.
    QString text(Field f) const;
    qint64 number(Field f) const;
    Currency currency(Field f) const;
    Date date(Field f) const;

    // Field access by name (case-insensitive). Reads give Null for a missing row.
    Variant value(const QString &field) const;
    // Row-loader reads: Null gives an empty text, 0 or the empty date.
    QString text(const QString &field) const { return value(field).toText(); }
    qint64 number(const QString &field) const { return value(field).toInt64(); }
    Currency currency(const QString &field) const { return value(field).toCurrency(); }
    double dbl(const QString &field) const { return value(field).toDouble(); }
    Date date(const QString &field) const
    {
        const Variant v = value(field);
        return v.isNull() ? EmptyDate : v.toDate();
    }
    // Whether the leading fields of the current index equal the key: text without trailing
    // blanks (and without case on case-free indexes), numbers and dates exactly.
    bool currentKeyEquals(const QList<Variant> &key) const;

    // Editing. setValue checks width, range and type at once; a refused value also makes the
    // next update fail, so nothing half-assigned is written.
    bool addNew();
    bool edit(DbError *error = nullptr);
    bool setValue(const QString &field, const Variant &value, DbError *error = nullptr);
    bool setValue(Field field, const Variant &value, DbError *error = nullptr);
    bool update(DbError *error = nullptr);
    void cancelUpdate();
    bool remove(DbError *error = nullptr);
    EditMode editMode() const { return m_editMode; }

    const DbError &lastError() const { return m_lastError; }
    // Set when the last move or seek could not read the rows (a damaged file, a failed read):
    // the cursor then stands at the end, which is not the end of the data.
    const DbError &readError() const { return m_readError; }
    Database &database() const { return m_db; }

private:
    void releaseRead() override { resetStream(); }
    void databaseClosing() override;
    bool fail(DbError *out, int number, const QString &text);
    bool fail(DbError *out, const DbError &e);
    // The index order from its column `from` on, then the bookmark.
    QString orderBy(bool reverse, int from) const;
    // One index range: conditions joined by AND, with their bound values; the first `fixed`
    // columns of the index are held to one value by them.
    struct Range
    {
        QStringList terms;
        QList<Variant> binds;
        QList<const FieldDef *> fields;
        int fixed = 0;
    };
    std::vector<Range> rangesAfter(
        const QList<Variant> &values, bool strict, bool reverse, bool bookmarkTail) const;
    static const FieldDef &bookmarkField();
    sqlite3_stmt *cached(const QString &sql, DbError *error);
    bool startRanges(std::vector<Range> ranges, bool reverse, bool streaming);
    bool startNextRange();
    sqlite3_stmt *rangeStatement(const Range &range, DbError *error);
    void dropRangeStatements();
    sqlite3_stmt *writeStatement(const QByteArray &shape, DbError *error);
    bool stepStream();
    void loadRow(const std::vector<int> &columns);
    const Variant &cell(int i) const;
    // A field of the current row, read from the engine's row without keeping it when it has not
    // been kept yet.
    Variant readField(int i) const;
    // Reads the current row whole again, and every field of the rows after it.
    void readEveryField();
    bool resolveSelection(DbError *error);
    void buildSelectList();
    void convertRow();
    void clearRow();
    void resetStream();
    QList<Variant> currentIndexValues() const;
    int fieldIndex(const QString &name) const;
    bool reloadCurrent();
    bool positionAfterCurrent(bool reverse);
    bool keepStreamThroughWrite(bool movesInIndex);

    Database &m_db;
    bool m_databaseGone = false;
    QString m_table;
    QString m_indexName;
    bool m_readOnly;
    const TableDef *m_def = nullptr;
    TableDef m_defCopy;
    std::optional<IndexDef> m_index;
    QString m_quotedTable;
    QString m_selectList; // of a walk: the bookmark, then the fields read
    QString m_wholeRowList; // the bookmark, then every field
    QStringList m_selectedNames;
    std::vector<char> m_selected; // by field: read by the walk
    bool m_everyField = true;
    std::vector<int> m_walkColumns; // by field: its column in a walk's statement, -1 when left out
    std::vector<int> m_wholeRowColumns;
    QHash<QString, int> m_fieldByName; // exact and lower-case names
    struct NameSlot
    {
        QString name;
        int index = -1;
    };
    mutable std::array<NameSlot, 16> m_nameSlots;

    QStringList m_quotedFields;
    std::vector<Variant> m_defaults;
    QHash<QString, sqlite3_stmt *> m_cache;
    QHash<QByteArray, sqlite3_stmt *> m_writes;
    QHash<QString, sqlite3_stmt *> m_rangeStatements; // by conditions and direction
    std::vector<int> m_which;
    QByteArray m_shape;
    QSet<int> m_indexFields; // fields of the current index
    quint64 m_rowGeneration = 0;
    sqlite3_stmt *m_stream = nullptr;
    std::vector<Range> m_ranges; // what follows the stream's range, in scan order
    size_t m_nextRange = 0;
    bool m_rangesReverse = false;
    bool m_rangesStreaming = false;
    quint64 m_streamGeneration = 0;
    bool m_hasRow = false;
    bool m_deleted = false;
    bool m_noMatch = false;
    qint64 m_rowid = 0;
    // The current row: a field is converted from the statement standing on it when first read
    // (its mark then equals the row's).
    mutable std::vector<Variant> m_values;
    mutable std::vector<quint64> m_convertedFor;
    quint64 m_rowMark = 0;
    sqlite3_stmt *m_rowSource = nullptr;
    const std::vector<int> *m_rowColumns = nullptr;

    EditMode m_editMode = EditMode::None;
    std::vector<Variant> m_buffer;
    bool m_bufferHoldsDefaults = false; // but for the fields in m_assigned
    std::vector<int> m_assigned;
    std::vector<QByteArray> m_held; // texts and dates bound to a write until it has run
    std::vector<bool> m_changed;
    DbError m_assignError;
    qint64 m_lastModified = 0;
    DbError m_lastError;
    DbError m_readError;
};

// Begins a transaction and rolls it back at the end of the scope unless it was committed.
class Transaction
{
public:
    explicit Transaction(Database &db)
        : m_db(db)
    { }
    ~Transaction()
    {
        if (m_active)
            m_db.rollbackTrans(nullptr);
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool begin(DbError *error = nullptr)
    {
        m_active = m_db.beginTrans(error);
        return m_active;
    }
    bool commit(DbError *error = nullptr)
    {
        if (!m_active)
            return false;
        const int depth = m_db.transactionDepth();
        const bool ok = m_db.commitTrans(error);
        // A commit that failed after its frame ended leaves nothing for the guard to undo.
        if (ok || m_db.transactionDepth() < depth)
            m_active = false;
        return ok;
    }
    void rollback()
    {
        if (m_active)
            m_db.rollbackTrans(nullptr);
        m_active = false;
    }
    bool active() const { return m_active; }

private:
    Database &m_db;
    bool m_databaseGone = false;
    bool m_active = false;
};

} // namespace db
