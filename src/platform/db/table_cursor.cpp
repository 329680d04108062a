/*
 * Walks and edits one table row by row, in the order of one of its indexes. open copies the table
 * definition and quotes its names; setIndex and selectFields decide which columns the walk's
 * statements read. Each move becomes a list of WHERE ranges read in turn; their statements are
 * cached by WHERE text and direction. The running range's statement (m_stream) is stepped by
 * moveNext, and fields are converted from it lazily, with m_rowMark telling which cached values
 * belong to the current row. Edits go through a buffer: addNew or edit, then setValue, then
 * update, which runs an INSERT or UPDATE, cached by the set of changed fields, under the
 * connection's edit lock.
 */
#include "platform/db/table_cursor.h"

#include "platform/db/field_value.h"
#include "platform/values/text.h"

#include <algorithm>

#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

// Null and Empty both count as missing: ranges match them with IS NULL, and currentKeyEquals takes
// any missing value as equal to any other.
bool isMissing(const Variant &v)
{
    return v.isNull() || v.isEmpty();
}

// The field's default as a value: a quoted SQL literal loses its quotes and doubled quotes are
// undone, e.g. 'O''Brien' gives O'Brien. A Currency default is read as a raw integer through
// toLongLong, which gives 0 for text that is not a whole number.
Variant defaultOf(const FieldDef &f)
{
    if (f.defaultValue.isEmpty())
        return Variant::null();
    QString d = f.defaultValue;
    if (d.size() >= 2 && d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')))
        d = d.mid(1, d.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (f.type == FieldType::Currency)
        return Variant(Currency::fromRaw(d.toLongLong()));
    return normalized(Variant(d), f);
}

} // namespace

// Registers itself with the database at once; the destructor unregisters it unless databaseClosing
// has run first. Nothing is read until open.
TableCursor::TableCursor(Database &db, const QString &table, const QString &index, bool readOnly)
    : m_db(db)
    , m_table(table)
    , m_indexName(index)
    , m_readOnly(readOnly)
{
    m_db.addOpenRead(this);
}

TableCursor::~TableCursor()
{
    // After databaseClosing the cursor is already closed and is not unregistered again.
    if (m_databaseGone)
        return;
    close();
    m_db.removeOpenRead(this);
}

// Closes first, then marks the cursor so that open refuses and the destructor skips close and
// unregistering.
void TableCursor::databaseClosing()
{
    close();
    m_databaseGone = true;
}

// Every failure passes through here: it is kept as the cursor's and the connection's last error,
// copied to out when one is given, and false is returned so callers can write return fail(...).
bool TableCursor::fail(DbError *out, int number, const QString &text)
{
    m_lastError.number = number;
    m_lastError.text = text;
    m_db.setLastError(m_lastError);
    if (out)
        *out = m_lastError;
    return false;
}

bool TableCursor::fail(DbError *out, const DbError &e)
{
    return fail(out, e.number, e.text);
}

bool TableCursor::open(DbError *error)
{
    if (m_databaseGone)
        return fail(error, closedError());
    close();
    DbError e;
    const TableDef *def = m_db.tableDef(m_table, &e);
    if (!def)
        return fail(error, e);
    // m_def points to the cursor's own copy of the definition, not to the database's.
    m_defCopy = *def;
    m_def = &m_defCopy;
    quoteIdentifier(m_defCopy.name, &m_quotedTable);
    // Column 0 is always the bookmark, so field i's column in the whole-row list is i + 1, as
    // recorded in m_wholeRowColumns.
    QStringList cols { Database::bookmarkColumn() };
    m_quotedFields.clear();
    m_defaults.clear();
    m_wholeRowColumns.clear();
    for (const auto &f : m_defCopy.fields) {
        QString q;
        quoteIdentifier(f.name, &q);
        m_wholeRowColumns.push_back(int(cols.size()));
        cols << q;
        m_quotedFields << q;
        m_defaults.push_back(defaultOf(f));
    }
    m_wholeRowList = cols.join(QStringLiteral(", "));
    m_fieldByName.clear();
    // The name slots hold positions from any previous definition, so they are emptied together
    // with the map.
    m_nameSlots.fill(NameSlot {});
    // Each field is stored under its exact name and its lower-cased one; fieldIndex tries the
    // exact name first.
    for (int i = 0; i < m_defCopy.fields.size(); ++i) {
        m_fieldByName.insert(m_defCopy.fields[i].name, i);
        m_fieldByName.insert(m_defCopy.fields[i].name.toLower(), i);
    }
    // clearRow needs m_def already set to size the value arrays for this table.
    clearRow();
    // A bad field list or index leaves the cursor unopened: with m_def null, every later move
    // returns early.
    if (!resolveSelection(error) || !setIndex(m_indexName, error)) {
        m_def = nullptr;
        return false;
    }
    m_lastError.clear();
    // open ends on the first row of the chosen index, or on no row.
    moveFirst();
    return true;
}

void TableCursor::close()
{
    // A running edit is dropped and its lock released before anything else goes.
    if (m_editMode != EditMode::None)
        cancelUpdate();
    // resetStream converts the pending row from its statement before the statements are finalized
    // below.
    resetStream();
    for (sqlite3_stmt *s : std::as_const(m_cache))
        sqlite3_finalize(s);
    m_cache.clear();
    for (sqlite3_stmt *s : std::as_const(m_writes))
        sqlite3_finalize(s);
    m_writes.clear();
    dropRangeStatements();
    m_ranges.clear();
    m_def = nullptr;
    // With m_def null, clearRow leaves the value arrays empty; the definition copy itself stays.
    clearRow();
}

bool TableCursor::setIndex(const QString &index, DbError *error)
{
    if (!m_def)
        return fail(error, ErrGeneral, QStringLiteral("La tabla no está abierta."));
    // An empty name walks in bookmark order alone; an unknown name fails and leaves the previous
    // index in place.
    if (index.isEmpty()) {
        m_index.reset();
    } else {
        const IndexDef *ix = m_defCopy.index(index);
        if (!ix)
            return fail(error, ErrNotAnIndex,
                QStringLiteral("'%1' no es un índice de la tabla %2.").arg(index, m_table));
        m_index = *ix;
    }
    // Range statements are built for the old index's order and column list, so all of them are
    // dropped.
    dropRangeStatements();
    m_indexFields.clear();
    if (m_index)
        for (const auto &c : m_index->columns)
            m_indexFields.insert(fieldIndex(c.field));
    m_indexName = index;
    buildSelectList();
    return true;
}

bool TableCursor::selectFields(const QStringList &fields, DbError *error)
{
    // The list is kept even before open, which resolves it then; an empty list means every field.
    m_selectedNames = fields;
    if (!m_def)
        return true;
    dropRangeStatements();
    if (!resolveSelection(error))
        return false;
    buildSelectList();
    return true;
}

bool TableCursor::resolveSelection(DbError *error)
{
    m_everyField = m_selectedNames.isEmpty();
    m_selected.assign(size_t(m_defCopy.fields.size()), false);
    for (const QString &name : std::as_const(m_selectedNames)) {
        const int i = fieldIndex(name);
        if (i < 0) {
            // An unknown name falls back to reading every field, yet the call still fails.
            m_everyField = true;
            return fail(error, ErrItemNotFound, QStringLiteral("No existe el campo %1.").arg(name));
        }
        m_selected[size_t(i)] = true;
    }
    return true;
}

// A walk's statements read the bookmark, then the fields asked for and those of the index (a
// walk finds its place again by them).
void TableCursor::buildSelectList()
{
    QStringList cols { Database::bookmarkColumn() };
    m_walkColumns.assign(size_t(m_defCopy.fields.size()), -1);
    for (int i = 0; i < m_defCopy.fields.size(); ++i) {
        // A field is read when asked for or when it belongs to the index, which currentIndexValues
        // needs to find the place again; other fields get -1 and are read on demand by cell.
        if (m_everyField || m_selected[size_t(i)] || m_indexFields.contains(i)) {
            m_walkColumns[size_t(i)] = int(cols.size());
            cols << m_quotedFields[i];
        }
    }
    m_selectList = cols.join(QStringLiteral(", "));
}

// Switches the walk to every field and reads the current row again, whole.
void TableCursor::readEveryField()
{
    dropRangeStatements();
    m_everyField = true;
    buildSelectList();
    if (!reloadCurrent()) {
        for (size_t i = 0; i < m_values.size(); ++i) {
            // If the row could not be read again, fields already converted for this row keep their
            // values; the rest become Null and are marked converted, so cell does not try again.
            if (m_convertedFor[i] != m_rowMark) {
                m_values[i] = Variant::null();
                m_convertedFor[i] = m_rowMark;
            }
        }
    }
}

// Statements are kept by their SQL text until close; a cached one is reset and its bindings
// cleared, so it can be bound afresh. A failed prepare is not kept and is tried again next time.
sqlite3_stmt *TableCursor::cached(const QString &sql, DbError *error)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    sqlite3_stmt *s = m_db.prepare(sql, error);
    if (s)
        m_cache.insert(sql, s);
    return s;
}

// Columns a range holds to one value are left out: the engine would otherwise sort the range's
// rows by itself rather than read them in the index's order (it takes a column compared without
// trailing blanks or case as not held).
QString TableCursor::orderBy(bool reverse, int from) const
{
    // from skips the leading index columns that the range holds equal. reverse flips each column's
    // direction, and the bookmark always comes last, so rows with equal keys keep one fixed order.
    // E.g. columns A ASC, B DESC with from 1 and reverse give "B" ASC, bookmark DESC.
    QStringList parts;
    if (m_index) {
        for (const auto &c : m_index->columns.mid(from)) {
            QString q;
            quoteIdentifier(c.field, &q);
            if (!c.collation.isEmpty())
                q += QStringLiteral(" COLLATE ") + c.collation;
            q += (c.descending != reverse) ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
            parts << q;
        }
    }
    parts << Database::bookmarkColumn()
            + (reverse ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return parts.join(QStringLiteral(", "));
}

// The rows after (or at, when not strict) the given leading values in scan order, as ranges the
// engine answers from the index, in scan order: first the rows that share every value but the
// last, then those that share one value fewer, and so on. One comparison of several columns at
// once would not be answered from the index, and finding the place again after each write would
// then cost a scan of the whole index.
std::vector<TableCursor::Range> TableCursor::rangesAfter(
    const QList<Variant> &values, bool strict, bool reverse, bool bookmarkTail) const
{
    // One column of the place, in the form the comparisons below need.
    struct Col
    {
        QString expr;
        bool down; // values fall in scan order (NULL comes last)
        const FieldDef *field;
        Variant value;
    };
    QList<Col> cols;
    // With bookmarkTail the last value is the bookmark; it comes after the index columns, so the
    // place is exact even among equal keys.
    const int keyCount = int(values.size()) - (bookmarkTail ? 1 : 0);
    for (int i = 0; i < keyCount; ++i) {
        const IndexColumn &c = m_index->columns[i];
        QString q;
        quoteIdentifier(c.field, &q);
        if (!c.collation.isEmpty())
            q += QStringLiteral(" COLLATE ") + c.collation;
        cols << Col { q, c.descending != reverse, m_defCopy.field(c.field), values[i] };
    }
    if (bookmarkTail)
        cols << Col { Database::bookmarkColumn(), reverse, &bookmarkField(), values.last() };

    std::vector<Range> ranges;
    // prefixes[i] holds the equality terms for the first i columns; fixed tells orderBy how many
    // leading index columns are held, never counting the bookmark.
    std::vector<Range> prefixes { Range {} }; // prefixes[i]: the first i columns equal
    for (const Col &c : std::as_const(cols)) {
        Range next = prefixes.back();
        // A missing value is matched with IS NULL and binds nothing.
        if (isMissing(c.value)) {
            next.terms << c.expr + QStringLiteral(" IS NULL");
        } else {
            next.terms << c.expr + QStringLiteral(" = ?");
            next.binds << c.value;
            next.fields << c.field;
        }
        next.fixed = std::min(int(prefixes.size()), m_index ? int(m_index->columns.size()) : 0);
        prefixes.push_back(next);
    }
    // Adds the range "first i columns equal, then term on column i", binding column i's value when
    // the term has a marker.
    auto add = [&](int i, const QString &term, bool bind) {
        Range r = prefixes[i];
        if (!term.isEmpty())
            r.terms << term;
        if (bind) {
            r.binds << cols[i].value;
            r.fields << cols[i].field;
        }
        ranges.push_back(r);
    };
    // Goes from the last column backwards, so the ranges come out in scan order. E.g. ascending A,
    // B with key (5, 'x'), strict and no tail give "A = 5 AND B > 'x'" first, then "A > 5".
    for (int i = int(cols.size()) - 1; i >= 0; --i) {
        const Col &c = cols[i];
        // Only the last column may take in the given row itself, for a search that is not strict.
        const bool orAt = !strict && i == cols.size() - 1;
        // Values rise in scan order, with NULL first: after a NULL come the non-NULL values, and
        // after a value the greater ones.
        if (!c.down) {
            if (isMissing(c.value))
                add(i, orAt ? QString() : c.expr + QStringLiteral(" IS NOT NULL"), false);
            else
                add(i, c.expr + (orAt ? QStringLiteral(" >= ?") : QStringLiteral(" > ?")), true);
        } else {
            // Values fall, with NULL last: nothing follows a NULL in this column, so a range is
            // added only when the given row itself is taken in.
            if (isMissing(c.value)) {
                if (orAt)
                    add(i, c.expr + QStringLiteral(" IS NULL"), false);
                continue;
            }
            add(i, c.expr + (orAt ? QStringLiteral(" <= ?") : QStringLiteral(" < ?")), true);
            // After a value come the smaller values and then the NULLs, unless the field is
            // required; the bookmark's field is required.
            if (!c.field || !c.field->required)
                add(i, c.expr + QStringLiteral(" IS NULL"), false);
        }
    }
    return ranges;
}

// A fixed required field for the bookmark column; startNextRange recognizes it by its address.
const FieldDef &TableCursor::bookmarkField()
{
    static const FieldDef f { Database::bookmarkColumn(), FieldType::Double, 0, true, QString() };
    return f;
}

// Replaces any running walk with the given ranges and reads the first row they yield; streaming
// keeps the statement open for moveNext, otherwise each range asks for one row (LIMIT 1).
bool TableCursor::startRanges(std::vector<Range> ranges, bool reverse, bool streaming)
{
    resetStream();
    m_readError.clear();
    m_ranges = std::move(ranges);
    m_nextRange = 0;
    m_rangesReverse = reverse;
    m_rangesStreaming = streaming;
    return startNextRange();
}

// The statement of a range in the current direction, kept for the current index.
sqlite3_stmt *TableCursor::rangeStatement(const Range &range, DbError *error)
{
    const QString where = range.terms.join(QStringLiteral(" AND "));
    // The key adds the direction and the LIMIT choice to the WHERE text, e.g. "A" = ?>* for a
    // forward streaming range; bound values are not part of it, so one statement serves every key
    // of the same shape.
    const QString key = where + (m_rangesReverse ? QLatin1Char('<') : QLatin1Char('>'))
        + (m_rangesStreaming ? QLatin1Char('*') : QLatin1Char('1'));
    auto it = m_rangeStatements.constFind(key);
    if (it != m_rangeStatements.constEnd()) {
        sqlite3_reset(it.value());
        return it.value();
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_selectList, m_quotedTable);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // range.fixed leaves out of the order the leading columns that this range holds equal.
    sql += QStringLiteral(" ORDER BY ") + orderBy(m_rangesReverse, range.fixed);
    if (!m_rangesStreaming)
        sql += QStringLiteral(" LIMIT 1");
    sqlite3_stmt *stmt = m_db.prepare(sql, error);
    if (stmt)
        m_rangeStatements.insert(key, stmt);
    return stmt;
}

void TableCursor::dropRangeStatements()
{
    // Resetting the stream first converts the pending row before its statement is finalized.
    resetStream();
    for (sqlite3_stmt *s : std::as_const(m_rangeStatements))
        sqlite3_finalize(s);
    m_rangeStatements.clear();
}

// Runs the ranges from the next one on until one of them has a row.
bool TableCursor::startNextRange()
{
    m_deleted = false;
    // Ranges with no row are skipped; the first one with a row becomes the stream, and running out
    // of ranges succeeds with no current row.
    while (m_nextRange < m_ranges.size()) {
        const Range &range = m_ranges[m_nextRange++];
        DbError e;
        sqlite3_stmt *stmt = rangeStatement(range, &e);
        if (!stmt) {
            clearRow();
            m_readError = e;
            return fail(nullptr, e);
        }
        for (int i = 0; i < range.binds.size(); ++i) {
            // Bookmark values are bound as integers, recognized by the shared bookmark field's
            // address; every other value goes through bindValue with its field.
            const bool ok = range.fields[i] == &bookmarkField()
                ? sqlite3_bind_int64(stmt, i + 1, range.binds[i].toInt64()) == SQLITE_OK
                : Database::bindValue(stmt, i + 1, range.binds[i], range.fields[i], &e);
            if (!ok) {
                clearRow();
                return fail(nullptr, e);
            }
        }
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            m_stream = stmt;
            loadRow(m_walkColumns);
            // A LIMIT 1 statement is reset at once, after resetStream converts its row; a
            // streaming one stays on the row for moveNext, tagged with the connection's generation
            // so that a later write shows.
            if (!m_rangesStreaming)
                resetStream();
            else
                m_streamGeneration = m_db.generation();
            return true;
        }
        // Reset before the error check, so the cached statement is ready for reuse either way.
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            clearRow();
            m_readError = m_db.errorFromEngine(rc);
            return fail(nullptr, m_readError);
        }
    }
    m_ranges.clear();
    m_nextRange = 0;
    clearRow();
    return true;
}

// The fields are converted when first read: a loader reads a few of a wide row's fields.
void TableCursor::loadRow(const std::vector<int> &columns)
{
    // Nothing is converted here: the new m_rowMark makes every cached value stale, and cell
    // converts each field from m_rowSource when it is first used.
    m_hasRow = true;
    m_deleted = false;
    m_rowid = sqlite3_column_int64(m_stream, 0);
    // Kept so that edit can tell whether the row was read after the last write.
    m_rowGeneration = m_db.generation();
    ++m_rowMark;
    m_rowSource = m_stream;
    m_rowColumns = &columns;
}

const Variant &TableCursor::cell(int i) const
{
    const size_t k = size_t(i);
    // A field not yet converted for this row is read from the row's statement through its column
    // in m_rowColumns; once the statement is gone (m_rowSource null) its column counts as -1.
    if (m_convertedFor[k] != m_rowMark) {
        const int column = m_rowSource ? (*m_rowColumns)[k] : -1;
        // Only with a live row and a partial field list; otherwise a field with no column reads as
        // Null.
        if (column < 0 && !m_everyField && m_hasRow && !m_deleted) {
            // A field the walk was not asked for: the row is read whole.
            const_cast<TableCursor *>(this)->readEveryField();
            return m_values[k];
        }
        m_values[k] = column >= 0 ? Database::typedValue(m_rowSource, column, m_defCopy.fields[i])
                                  : Variant::null();
        m_convertedFor[k] = m_rowMark;
    }
    return m_values[k];
}

// Converts what is left of the current row while its statement still stands on it.
void TableCursor::convertRow()
{
    if (!m_rowSource)
        return;
    // Only fields that the walk has a column for; the others stay unconverted, and cell would read
    // the row whole for them later.
    for (size_t i = 0; i < m_values.size(); ++i)
        if ((*m_rowColumns)[i] >= 0)
            cell(int(i));
    m_rowSource = nullptr;
}

void TableCursor::clearRow()
{
    m_hasRow = false;
    m_deleted = false;
    m_rowid = 0;
    m_rowSource = nullptr;
    const size_t n = m_def ? size_t(m_defCopy.fields.size()) : 0;
    // A fresh mark, with every slot already marked as converted, so each field reads as Null
    // without touching the engine.
    ++m_rowMark;
    m_values.assign(n, Variant::null());
    m_convertedFor.assign(n, m_rowMark);
}

void TableCursor::resetStream()
{
    // Converts first, because resetting the statement would lose the row it stands on.
    convertRow();
    if (m_stream)
        sqlite3_reset(m_stream);
    m_stream = nullptr;
}

QList<Variant> TableCursor::currentIndexValues() const
{
    QList<Variant> out;
    if (m_index)
        for (const auto &c : m_index->columns)
            out << cell(fieldIndex(c.field));
    // The index fields, then the bookmark as a double: the shape rangesAfter expects with
    // bookmarkTail.
    out << Variant(double(m_rowid));
    return out;
}

// Inside a transaction the lock is ours and the walk's read sees our own writes: a write that
// leaves the current row where it stands in the index (or removes it) lets the walk go on from
// where it is, and the engine steps past a removed row. Anything else makes the walk find its
// place again.
bool TableCursor::keepStreamThroughWrite(bool movesInIndex)
{
    // Kept only if no other write has run since the stream started, i.e. the generation is the
    // same.
    const bool keep = m_stream && !movesInIndex && m_db.inTransaction()
        && m_streamGeneration == m_db.generation();
    if (!keep)
        resetStream();
    return keep;
}

bool TableCursor::positionAfterCurrent(bool reverse)
{
    // Strictly after the current row in the walk's direction; backward walks use LIMIT 1 ranges,
    // so each movePrevious finds its place again.
    return startRanges(rangesAfter(currentIndexValues(), true, reverse, true), reverse, !reverse);
}

void TableCursor::moveFirst()
{
    if (!m_def)
        return;
    cancelUpdate();
    // One range with no terms: the whole table in index order, streamed.
    startRanges({ Range {} }, false, true);
}

void TableCursor::moveLast()
{
    if (!m_def)
        return;
    cancelUpdate();
    // The whole table in reverse order, one row only.
    startRanges({ Range {} }, true, false);
}

void TableCursor::moveNext()
{
    if (!m_def || !m_hasRow)
        return;
    cancelUpdate();
    // The open statement is stepped only if no write has happened since it started; otherwise the
    // walk finds its place again from the current row.
    if (m_stream && m_streamGeneration == m_db.generation()) {
        m_readError.clear();
        m_rowSource = nullptr; // the row is left: what was not read is not needed
        const int rc = sqlite3_step(m_stream);
        if (rc == SQLITE_ROW) {
            loadRow(m_walkColumns);
            return;
        }
        resetStream();
        if (rc == SQLITE_DONE) {
            // This range is used up, so the walk goes on with the next range.
            startNextRange();
            return;
        }
        clearRow();
        m_readError = m_db.errorFromEngine(rc);
        fail(nullptr, m_readError);
        return;
    }
    positionAfterCurrent(false);
}

void TableCursor::movePrevious()
{
    if (!m_def || !m_hasRow)
        return;
    cancelUpdate();
    positionAfterCurrent(true);
}

bool TableCursor::gotoBookmark(qint64 bookmark)
{
    if (!m_def)
        return false;
    cancelUpdate();
    // The bookmark is the row id, matched exactly in one LIMIT 1 range; the result is false when
    // no row has it.
    Range r;
    r.terms << Database::bookmarkColumn() + QStringLiteral(" = ?");
    r.binds << Variant(double(bookmark));
    r.fields << &bookmarkField();
    startRanges({ r }, false, false);
    return m_hasRow;
}

bool TableCursor::seek(Seek op, const QList<Variant> &key)
{
    m_noMatch = true;
    if (!m_def)
        return false;
    cancelUpdate();
    // The key gives values for the leading index columns, from one up to all of them.
    if (!m_index || key.isEmpty() || key.size() > m_index->columns.size()) {
        clearRow();
        fail(
            nullptr, ErrGeneral, QStringLiteral("Búsqueda no válida en la tabla %1.").arg(m_table));
        return false;
    }
    for (int i = 0; i < key.size(); ++i) {
        const FieldDef *f = m_defCopy.field(m_index->columns[i].field);
        DbError e;
        // Only a type mismatch fails the search; a value that fails the check in any other way
        // still searches.
        if (f && !Database::checkValue(key[i], *f, &e) && e.number == ErrTypeMismatch) {
            clearRow();
            return false;
        }
    }
    // Less and LessOrEqual search backwards, the others forwards; Equal is a non-strict forward
    // search that is checked afterwards.
    const bool reverse = op == Seek::LessOrEqual || op == Seek::Less;
    const bool strict = op == Seek::Greater || op == Seek::Less;
    // Streams only forwards, so moveNext can go on from the row found.
    startRanges(rangesAfter(key, strict, reverse, false), reverse, !reverse);
    // Equal lands on the first row at or after the key; if that row differs from the key, there is
    // no match and no current row.
    if (m_hasRow && op == Seek::Equal && !currentKeyEquals(key)) {
        resetStream();
        clearRow();
    }
    m_noMatch = !m_hasRow;
    return !m_noMatch;
}

// A loader asks for the same few names on every row, by the same strings: the first answers
// are kept by where the name's characters lie (the kept copy holds them there), and checked
// against the name itself. A slot once taken stays, so many names never push each other out.
int TableCursor::fieldIndex(const QString &name) const
{
    // The slot is chosen from the address of the name's characters; a hit needs both the same
    // buffer and the same text, so another string at a reused address is still compared by text.
    NameSlot &slot = m_nameSlots[(quintptr(name.constData()) >> 4) % m_nameSlots.size()];
    if (slot.index >= 0 && slot.name.constData() == name.constData() && slot.name == name)
        return slot.index;
    auto it = m_fieldByName.constFind(name);
    // The exact name first, then the lower-cased one, as open stored both.
    const int index
        = it != m_fieldByName.constEnd() ? it.value() : m_fieldByName.value(name.toLower(), -1);
    // Only a name that was found is kept, and only in a free slot.
    if (index >= 0 && slot.index < 0)
        slot = NameSlot { name, index };
    return index;
}

Variant TableCursor::readField(int i) const
{
    const size_t k = size_t(i);
    // An unconverted field is converted straight from the engine without being cached, so the
    // row's cache stays as it was; otherwise cell gives the cached value or reads the row whole.
    if (m_convertedFor[k] != m_rowMark && m_rowSource && (*m_rowColumns)[k] >= 0)
        return Database::typedValue(m_rowSource, (*m_rowColumns)[k], m_defCopy.fields[i]);
    return cell(i);
}

Variant TableCursor::value(Field field) const
{
    const int i = field.index;
    if (!m_def || i < 0 || i >= m_defCopy.fields.size())
        return Variant::null();
    // During an edit the buffer is read even with no current row, as after addNew.
    if (m_editMode != EditMode::None)
        return m_buffer[size_t(i)];
    if (!m_hasRow || m_deleted)
        return Variant::null();
    return readField(i);
}

namespace {

// What a row loader reads for a Null field: an empty text, 0 or the empty date.
Variant blankOf(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(QString());
    case FieldType::Integer:
        return Variant::integer(0);
    case FieldType::Long:
        return Variant::longValue(0);
    case FieldType::Currency:
        return Variant(Currency());
    case FieldType::Double:
        return Variant(0.0);
    case FieldType::Date:
        return Variant(EmptyDate);
    }
    return Variant::null();
}

} // namespace

Variant TableCursor::loaded(Field field) const
{
    Variant v = value(field);
    // A Null becomes the blank of the field's type, e.g. 0 for a Long; a field index out of range
    // still gives Null.
    if (!v.isNull() || !m_def || field.index < 0 || field.index >= m_defCopy.fields.size())
        return v;
    return blankOf(m_defCopy.fields[field.index].type);
}

namespace {

// Keeps the one value a row-loader read asks for, as the engine's row gives it.
class OneValue final : public FieldSink
{
public:
    // Says which sink call came last; only the member that matches it holds the value.
    enum class Kind { Null, Whole, Money, Real, Day, Text, Held };

    void null() override { kind = Kind::Null; }
    void whole(qint64 v) override
    {
        kind = Kind::Whole;
        number = v;
    }
    void currency(qint64 raw) override
    {
        kind = Kind::Money;
        number = raw;
    }
    void real(double v) override
    {
        kind = Kind::Real;
        // A Real keeps its value in day as well; asVariant reads it back by kind.
        day = v;
    }
    void date(double d) override
    {
        kind = Kind::Day;
        day = d;
    }
    void text(const char *t, qsizetype n) override
    {
        kind = Kind::Text;
        // The pointer is into the engine's row and is only valid until the row's statement moves;
        // the callers copy it at once.
        utf8 = t;
        bytes = n;
    }
    void value(const Variant &v) override
    {
        kind = Kind::Held;
        held = v;
    }
    // Anything but the common case goes through a Variant's own conversions.
    Variant asVariant() const
    {
        switch (kind) {
        case Kind::Null:
            return Variant::null();
        case Kind::Whole:
            return Variant::longValue(int32_t(number)); // an Integer or a Long
        case Kind::Money:
            return Variant(Currency::fromRaw(number));
        case Kind::Real:
            return Variant(day);
        case Kind::Day:
            return Variant(Date(day));
        case Kind::Text:
            return Variant(QString::fromUtf8(utf8, bytes));
        case Kind::Held:
            return held;
        }
        return Variant::null();
    }

    Kind kind = Kind::Null;
    qint64 number = 0;
    double day = 0;
    const char *utf8 = nullptr;
    qsizetype bytes = 0;
    Variant held;
};

} // namespace

QString TableCursor::text(Field f) const
{
    OneValue v;
    read(f, v);
    // Text from the engine is decoded once, with no Variant in between; other kinds go through
    // Variant conversion, and Null gives an empty text.
    if (v.kind == OneValue::Kind::Text)
        return QString::fromUtf8(v.utf8, v.bytes);
    return v.kind == OneValue::Kind::Null ? QString() : v.asVariant().toText();
}

qint64 TableCursor::number(Field f) const
{
    OneValue v;
    read(f, v);
    if (v.kind == OneValue::Kind::Whole)
        return v.number;
    // Null reads as 0; any kind but a whole number goes through the Variant's conversion.
    return v.kind == OneValue::Kind::Null ? 0 : v.asVariant().toInt64();
}

Currency TableCursor::currency(Field f) const
{
    OneValue v;
    read(f, v);
    if (v.kind == OneValue::Kind::Money)
        return Currency::fromRaw(v.number);
    // Null reads as a zero Currency.
    return v.kind == OneValue::Kind::Null ? Currency() : v.asVariant().toCurrency();
}

Date TableCursor::date(Field f) const
{
    OneValue v;
    read(f, v);
    if (v.kind == OneValue::Kind::Day)
        return Date(v.day);
    // Null reads as the empty date.
    return v.kind == OneValue::Kind::Null ? EmptyDate : v.asVariant().toDate();
}

void TableCursor::read(Field field, FieldSink &sink) const
{
    const int i = field.index;
    // The engine feeds the sink only when the field is still unconverted and has a column in the
    // live row; every other case (edit buffer, cached value, no row) goes through value().
    const bool fromEngine = m_def && i >= 0 && i < m_defCopy.fields.size()
        && m_editMode == EditMode::None && m_hasRow && !m_deleted && m_rowSource
        && m_convertedFor[size_t(i)] != m_rowMark && (*m_rowColumns)[size_t(i)] >= 0;
    if (!fromEngine) {
        const Variant v = value(field);
        if (v.isNull())
            sink.null();
        else
            sink.value(v);
        return;
    }
    Database::readColumn(m_rowSource, (*m_rowColumns)[size_t(i)], m_defCopy.fields[i], sink);
}

Variant TableCursor::value(const QString &field) const
{
    return value(this->field(field));
}

bool TableCursor::currentKeyEquals(const QList<Variant> &key) const
{
    // Compares the leading index fields with the key as the index orders them: texts without
    // trailing blanks and, under NOCASE, without case; dates by whole day; Integer, Long and
    // Currency through Currency.
    if (!m_def || !m_index || !m_hasRow || m_deleted || key.size() > m_index->columns.size())
        return false;
    for (int i = 0; i < key.size(); ++i) {
        const IndexColumn &c = m_index->columns[i];
        const int fi = fieldIndex(c.field);
        const Variant &have = cell(fi);
        const Variant &want = key[i];
        if (isMissing(have) || isMissing(want)) {
            // A missing value equals only another missing one.
            if (isMissing(have) != isMissing(want))
                return false;
            continue;
        }
        switch (m_defCopy.fields[fi].type) {
        case FieldType::Text:
        case FieldType::Memo: {
            const Qt::CaseSensitivity cs
                = c.collation == QLatin1String("NOCASE") ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // Trailing blanks do not count, e.g. "ABC  " equals "ABC".
            if (trimRight(have.toText()).compare(trimRight(want.toText()), cs) != 0)
                return false;
            break;
        }
        case FieldType::Date:
            if (have.toDate().dayNumber() != want.toDate().dayNumber())
                return false;
            break;
        case FieldType::Double:
            if (have.toDouble() != want.toDouble())
                return false;
            break;
        default:
            if (have.toCurrency() != want.toCurrency())
                return false;
            break;
        }
    }
    return true;
}

bool TableCursor::addNew()
{
    // Starts a new row in a buffer filled with the defaults; nothing is written until update.
    if (!m_def)
        return false;
    if (m_readOnly)
        return fail(nullptr, ErrGeneral,
            QStringLiteral(
                "No se puede actualizar: la base de datos o la tabla es de solo lectura."));
    cancelUpdate();
    // A row added after another starts from the defaults again: only the fields the last one
    // assigned need them back.
    if (m_bufferHoldsDefaults && m_buffer.size() == m_defaults.size()) {
        for (const int i : m_assigned)
            m_buffer[size_t(i)] = m_defaults[size_t(i)];
    } else {
        m_buffer = m_defaults;
    }
    m_bufferHoldsDefaults = true;
    m_assigned.clear();
    // With m_changed all false, update lists only the fields assigned after this, and the engine
    // fills the rest from its own defaults.
    m_changed.assign(m_buffer.size(), false);
    m_assignError.clear();
    m_editMode = EditMode::AddNew;
    return true;
}

bool TableCursor::reloadCurrent()
{
    // Reads the current bookmark's row whole through a cached statement and converts every field
    // before resetting it; the walk's stream is put back untouched. If the row is gone, the row is
    // marked deleted and the result is false.
    DbError e;
    sqlite3_stmt *stmt = cached(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(m_wholeRowList, m_quotedTable, Database::bookmarkColumn()),
        &e);
    if (!stmt)
        return fail(nullptr, e);
    sqlite3_bind_int64(stmt, 1, m_rowid);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        sqlite3_stmt *keep = m_stream;
        m_stream = stmt;
        loadRow(m_wholeRowColumns);
        convertRow();
        m_stream = keep;
        sqlite3_reset(stmt);
        return true;
    }
    sqlite3_reset(stmt);
    m_deleted = true;
    return false;
}

bool TableCursor::edit(DbError *error)
{
    if (!m_def)
        return fail(error, ErrGeneral, QStringLiteral("La tabla no está abierta."));
    if (m_readOnly)
        return fail(error, ErrGeneral,
            QStringLiteral(
                "No se puede actualizar: la base de datos o la tabla es de solo lectura."));
    cancelUpdate();
    if (!hasCurrentRow())
        return fail(error, ErrNoCurrentRecord, QStringLiteral("No hay un registro actual."));
    // A write may move the walk's statement: the row is read whole first.
    convertRow();
    // An open read of this cursor would pin an old snapshot, and the write lock could then never
    // be taken however long we waited. Inside a transaction the lock is ours already.
    if (!m_db.inTransaction())
        resetStream();
    DbError e;
    if (!m_db.acquireEditLock(this, &e))
        return fail(error, e);
    // The row as it is now: another user may have changed it since it was read. A row read
    // whole inside this transaction with nothing written since is as it is now: the write lock
    // kept everyone else out.
    const bool current
        = m_db.inTransaction() && m_rowGeneration == m_db.generation() && m_everyField;
    if (!current && !reloadCurrent()) {
        // Released without committing, as nothing was written.
        m_db.releaseEditLock(this, false);
        return fail(error, ErrRecordDeleted, QStringLiteral("El registro fue eliminado."));
    }
    // m_values is whole here: either reloadCurrent read every field, or m_everyField held and
    // convertRow above converted all of them.
    m_buffer = m_values;
    m_bufferHoldsDefaults = false;
    m_changed.assign(m_buffer.size(), false);
    m_assignError.clear();
    m_editMode = EditMode::Edit;
    return true;
}

bool TableCursor::setValue(const QString &field, const Variant &value, DbError *error)
{
    // During an edit, an unknown name fails here with the name in the message; otherwise the Field
    // overload reports the failure.
    if (m_editMode != EditMode::None && m_def && fieldIndex(field) < 0)
        return fail(error, ErrItemNotFound, QStringLiteral("No existe el campo %1.").arg(field));
    return setValue(this->field(field), value, error);
}

bool TableCursor::setValue(Field field, const Variant &value, DbError *error)
{
    // Assigns into the edit buffer; the first assignment that fails is kept and makes update fail
    // and drop the edit.
    if (m_editMode == EditMode::None)
        return fail(error, ErrUpdateWithoutEdit,
            QStringLiteral("Grabación sin un alta o una modificación en curso."));
    const int i = field.index;
    if (i < 0 || i >= m_defCopy.fields.size())
        return fail(error, ErrItemNotFound, QStringLiteral("No existe ese campo."));
    const FieldDef &f = m_defCopy.fields[i];
    // m_assigned records fields assigned since addNew, so the next addNew gives back defaults to
    // just those.
    if (!m_changed[i])
        m_assigned.push_back(i);
    // A value already of the field's kind needs no conversion, and only a text its width check.
    if (holdsFieldKind(value, f)
        && (f.type != FieldType::Text || value.toText().size() <= f.width)) {
        m_buffer[i] = value;
        m_changed[i] = true;
        return true;
    }
    DbError e;
    if (!Database::checkValue(value, f, &e)) {
        if (!m_assignError)
            m_assignError = e;
        return fail(error, e);
    }
    m_buffer[i] = normalized(value, f);
    m_changed[i] = true;
    return true;
}

bool TableCursor::update(DbError *error)
{
    // Writes the buffer with one statement chosen by which fields changed, then commits through
    // releaseEditLock; on success the current row takes the written values without reading them
    // back.
    if (m_editMode == EditMode::None)
        return fail(error, ErrUpdateWithoutEdit,
            QStringLiteral("Grabación sin un alta o una modificación en curso."));
    // A failed setValue makes the whole update fail and drops the edit.
    if (m_assignError) {
        const DbError e = m_assignError;
        cancelUpdate();
        return fail(error, e);
    }
    m_which.clear();
    QByteArray &shape = m_shape;
    shape.resize(1 + m_defCopy.fields.size());
    shape[0] = m_editMode == EditMode::AddNew ? 'I' : 'U';
    for (int i = 0; i < m_defCopy.fields.size(); ++i) {
        shape[1 + i] = m_changed[i] ? '1' : '0';
        if (m_changed[i])
            m_which.push_back(i);
    }
    // An edit with no changes writes nothing but still commits the lock.
    if (m_editMode == EditMode::Edit && m_which.empty()) {
        m_editMode = EditMode::None;
        DbError e;
        if (!m_db.releaseEditLock(this, true, &e))
            return fail(error, e);
        m_lastModified = m_rowid;
        return true;
    }
    DbError e;
    sqlite3_stmt *stmt = writeStatement(shape, &e);
    bool ok = stmt != nullptr;
    // The values were checked and put in their field's form as they were assigned.
    if (m_held.size() < m_which.size())
        m_held.resize(m_which.size());
    for (size_t k = 0; ok && k < m_which.size(); ++k)
        ok = Database::bindHeld(
            stmt, int(k) + 1, m_buffer[m_which[k]], m_defCopy.fields[m_which[k]], m_held[k]);
    if (!ok && !e)
        e = m_db.errorFromEngine(sqlite3_extended_errcode(m_db.m_db));
    // The update's last marker takes the bookmark of the edited row.
    if (ok && m_editMode == EditMode::Edit)
        sqlite3_bind_int64(stmt, int(m_which.size()) + 1, m_rowid);
    if (ok) {
        // A new row, or a changed index field, moves the row in the walk: the stream is then reset
        // and the walk finds its place again.
        bool movesInIndex = m_editMode == EditMode::AddNew;
        for (const int i : m_which)
            movesInIndex = movesInIndex || m_indexFields.contains(i);
        const bool keep = keepStreamThroughWrite(movesInIndex);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        m_db.touch();
        // A stream kept through the write takes the generation as it stands after touch, so
        // moveNext goes on stepping it.
        if (keep)
            m_streamGeneration = m_db.generation();
        if (rc != SQLITE_DONE) {
            e = m_db.errorFromEngine(rc);
            ok = false;
        }
    }
    const EditMode mode = m_editMode;
    // The edit ends here whether the write succeeded or not.
    m_editMode = EditMode::None;
    if (!ok) {
        m_db.releaseEditLock(this, false);
        return fail(error, e);
    }
    if (mode == EditMode::AddNew) {
        // A new row's bookmark is the engine's last inserted row id; the cursor stays where it
        // was.
        m_lastModified = sqlite3_last_insert_rowid(m_db.m_db);
    } else {
        // The row now holds what was written, as a read would give it back.
        m_lastModified = m_rowid;
        for (const int i : m_which)
            m_values[i] = asStored(m_buffer[i], m_defCopy.fields[i]);
        m_hasRow = true;
        m_deleted = false;
        m_rowGeneration = m_db.generation();
    }
    if (!m_db.releaseEditLock(this, true, &e)) {
        // The commit failed: the row is as it was before the edit.
        if (mode == EditMode::Edit)
            reloadCurrent();
        return fail(error, e);
    }
    m_lastError.clear();
    return true;
}

// The insert or update of the changed fields; shape says which statement and which fields.
sqlite3_stmt *TableCursor::writeStatement(const QByteArray &shape, DbError *error)
{
    // Cached by shape for as long as the cursor is open; the SQL is built from m_which, which
    // update fills in from the same changed fields.
    auto it = m_writes.constFind(shape);
    if (it != m_writes.constEnd()) {
        sqlite3_reset(it.value()); // every position is bound again
        return it.value();
    }
    QStringList cols, marks;
    for (const int i : m_which) {
        cols << m_quotedFields[i];
        marks << QStringLiteral("?");
    }
    QString sql;
    if (shape.startsWith('I')) {
        // An add with no assigned fields inserts a row made of the engine's defaults.
        sql = m_which.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(m_quotedTable, cols.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const auto &c : std::as_const(cols))
            sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(m_quotedTable, sets.join(QStringLiteral(", ")), Database::bookmarkColumn());
    }
    sqlite3_stmt *stmt = m_db.prepare(sql, error);
    if (stmt)
        m_writes.insert(shape, stmt);
    return stmt;
}

void TableCursor::cancelUpdate()
{
    // Drops the buffer and releases the edit lock without committing; it does nothing when no edit
    // is running.
    if (m_editMode == EditMode::None)
        return;
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_db.releaseEditLock(this, false);
}

bool TableCursor::remove(DbError *error)
{
    // Deletes the current row by bookmark; the cursor stays on it, marked deleted, so value reads
    // Null until the next move.
    if (!m_def)
        return fail(error, ErrGeneral, QStringLiteral("La tabla no está abierta."));
    if (m_readOnly)
        return fail(error, ErrGeneral,
            QStringLiteral(
                "No se puede actualizar: la base de datos o la tabla es de solo lectura."));
    if (!hasCurrentRow())
        return fail(error, ErrNoCurrentRecord, QStringLiteral("No hay un registro actual."));
    // A write may move the walk's statement: the row is read whole first.
    convertRow();
    // A remove during an edit uses that edit's lock and commits it; outside an edit no lock is
    // taken here.
    const bool locked = m_editMode == EditMode::Edit;
    m_editMode = EditMode::None;
    DbError e;
    sqlite3_stmt *stmt = cached(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(m_quotedTable, Database::bookmarkColumn()),
        &e);
    if (!stmt) {
        if (locked)
            m_db.releaseEditLock(this, false);
        return fail(error, e);
    }
    // Removing never moves a row in the index, so a streaming walk inside a transaction goes on
    // past the row.
    const bool keep = keepStreamThroughWrite(false);
    sqlite3_bind_int64(stmt, 1, m_rowid);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    m_db.touch();
    if (keep)
        m_streamGeneration = m_db.generation();
    if (rc != SQLITE_DONE) {
        if (locked)
            m_db.releaseEditLock(this, false);
        return fail(error, m_db.errorFromEngine(rc));
    }
    if (locked && !m_db.releaseEditLock(this, true, &e)) {
        // The commit failed: the row is still there.
        reloadCurrent();
        return fail(error, e);
    }
    m_deleted = true;
    return true;
}

} // namespace db
