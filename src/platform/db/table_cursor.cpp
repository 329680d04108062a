#include "platform/db/table_cursor.h"

#include "platform/values/text.h"
#include <cmath>

#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

bool isMissing(const Variant &v)
{
    return v.isNull() || v.isEmpty();
}

// The value as the field holds it, so reads during an edit look like reads of a stored row.
Variant normalized(const Variant &v, const FieldDef &f)
{
    if (isMissing(v))
        return Variant::null();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(v.toText());
    case FieldType::Integer:
        return Variant::integer(int16_t(v.toInt64()));
    case FieldType::Long:
        return Variant::longValue(int32_t(v.toInt64()));
    case FieldType::Currency:
        return Variant(v.toCurrency());
    case FieldType::Double:
        return Variant(v.toDouble());
    case FieldType::Date:
        return Variant(v.toDate());
    }
    return v;
}

bool holdsFieldKind(const Variant &v, const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.kind() == Variant::Kind::Text;
    case FieldType::Integer:
        return v.kind() == Variant::Kind::Integer;
    case FieldType::Long:
        return v.kind() == Variant::Kind::Long;
    case FieldType::Currency:
        return v.kind() == Variant::Kind::Currency && !v.toCurrency().isOverflow();
    // NaN, infinities and days past the field's range still go through the full check.
    case FieldType::Double:
        return v.kind() == Variant::Kind::Double && std::isfinite(v.toDouble());
    case FieldType::Date:
        return v.kind() == Variant::Kind::Date && v.toDate().dayNumber() >= Date::EmptyDayNumber
            && v.toDate().dayNumber() < 2958466.0;
    }
    return false;
}

// A written value as a read gives it back: dates are stored to the second.
Variant stored(const Variant &v, const FieldDef &f)
{
    if (f.type != FieldType::Date || v.isNull())
        return v;
    const auto d = Date::fromIso(v.toDate().toIso());
    return d ? Variant(*d) : Variant::null();
}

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
    if (m_databaseGone)
        return;
    close();
    m_db.removeOpenRead(this);
}

void TableCursor::databaseClosing()
{
    close();
    m_databaseGone = true;
}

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
        return fail(error, ErrGeneral, QStringLiteral("La base de datos está cerrada."));
    close();
    DbError e;
    const TableDef *def = m_db.tableDef(m_table, &e);
    if (!def)
        return fail(error, e);
    m_defCopy = *def;
    m_def = &m_defCopy;
    quoteIdentifier(m_defCopy.name, &m_quotedTable);
    QStringList cols { Database::bookmarkColumn() };
    m_quotedFields.clear();
    m_defaults.clear();
    for (const auto &f : m_defCopy.fields) {
        QString q;
        quoteIdentifier(f.name, &q);
        cols << q;
        m_quotedFields << q;
        m_defaults.push_back(defaultOf(f));
    }
    m_selectList = cols.join(QStringLiteral(", "));
    m_fieldByName.clear();
    m_nameSlots.fill(NameSlot {});
    for (int i = 0; i < m_defCopy.fields.size(); ++i) {
        m_fieldByName.insert(m_defCopy.fields[i].name, i);
        m_fieldByName.insert(m_defCopy.fields[i].name.toLower(), i);
    }
    if (!setIndex(m_indexName, error)) {
        m_def = nullptr;
        return false;
    }
    m_lastError.clear();
    moveFirst();
    return true;
}

void TableCursor::close()
{
    if (m_editMode != EditMode::None)
        cancelUpdate();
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
    clearRow();
}

bool TableCursor::setIndex(const QString &index, DbError *error)
{
    if (!m_def)
        return fail(error, ErrGeneral, QStringLiteral("La tabla no está abierta."));
    if (index.isEmpty()) {
        m_index.reset();
    } else {
        const IndexDef *ix = m_defCopy.index(index);
        if (!ix)
            return fail(error, ErrNotAnIndex,
                QStringLiteral("'%1' no es un índice de la tabla %2.").arg(index, m_table));
        m_index = *ix;
    }
    dropRangeStatements();
    m_indexFields.clear();
    if (m_index)
        for (const auto &c : m_index->columns)
            m_indexFields.insert(fieldIndex(c.field));
    m_indexName = index;
    resetStream();
    return true;
}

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

QString TableCursor::orderBy(bool reverse) const
{
    QStringList parts;
    if (m_index) {
        for (const auto &c : m_index->columns) {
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
    struct Col
    {
        QString expr;
        bool down; // values fall in scan order (NULL comes last)
        const FieldDef *field;
        Variant value;
    };
    QList<Col> cols;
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
    std::vector<Range> prefixes { Range {} }; // prefixes[i]: the first i columns equal
    for (const Col &c : std::as_const(cols)) {
        Range next = prefixes.back();
        if (isMissing(c.value)) {
            next.terms << c.expr + QStringLiteral(" IS NULL");
        } else {
            next.terms << c.expr + QStringLiteral(" = ?");
            next.binds << c.value;
            next.fields << c.field;
        }
        prefixes.push_back(next);
    }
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
    for (int i = int(cols.size()) - 1; i >= 0; --i) {
        const Col &c = cols[i];
        const bool orAt = !strict && i == cols.size() - 1;
        if (!c.down) {
            if (isMissing(c.value))
                add(i, orAt ? QString() : c.expr + QStringLiteral(" IS NOT NULL"), false);
            else
                add(i, c.expr + (orAt ? QStringLiteral(" >= ?") : QStringLiteral(" > ?")), true);
        } else {
            if (isMissing(c.value)) {
                if (orAt)
                    add(i, c.expr + QStringLiteral(" IS NULL"), false);
                continue;
            }
            add(i, c.expr + (orAt ? QStringLiteral(" <= ?") : QStringLiteral(" < ?")), true);
            if (!c.field || !c.field->required)
                add(i, c.expr + QStringLiteral(" IS NULL"), false);
        }
    }
    return ranges;
}

const FieldDef &TableCursor::bookmarkField()
{
    static const FieldDef f { Database::bookmarkColumn(), FieldType::Double, 0, true, QString() };
    return f;
}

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
    sql += QStringLiteral(" ORDER BY ") + orderBy(m_rangesReverse);
    if (!m_rangesStreaming)
        sql += QStringLiteral(" LIMIT 1");
    sqlite3_stmt *stmt = m_db.prepare(sql, error);
    if (stmt)
        m_rangeStatements.insert(key, stmt);
    return stmt;
}

void TableCursor::dropRangeStatements()
{
    resetStream();
    for (sqlite3_stmt *s : std::as_const(m_rangeStatements))
        sqlite3_finalize(s);
    m_rangeStatements.clear();
}

// Runs the ranges from the next one on until one of them has a row.
bool TableCursor::startNextRange()
{
    m_deleted = false;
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
            loadRow();
            if (!m_rangesStreaming)
                resetStream();
            else
                m_streamGeneration = m_db.generation();
            return true;
        }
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
void TableCursor::loadRow()
{
    m_hasRow = true;
    m_deleted = false;
    m_rowid = sqlite3_column_int64(m_stream, 0);
    m_rowGeneration = m_db.generation();
    const size_t n = size_t(m_defCopy.fields.size());
    m_values.resize(n);
    m_converted.assign(n, false);
    m_rowSource = m_stream;
}

const Variant &TableCursor::cell(int i) const
{
    if (!m_converted[size_t(i)]) {
        m_values[size_t(i)] = m_rowSource
            ? Database::columnValue(m_rowSource, i + 1, &m_defCopy.fields[i])
            : Variant::null();
        m_converted[size_t(i)] = true;
    }
    return m_values[size_t(i)];
}

// Converts what is left of the current row while its statement still stands on it.
void TableCursor::convertRow()
{
    if (!m_rowSource)
        return;
    for (int i = 0; i < int(m_converted.size()); ++i)
        cell(i);
    m_rowSource = nullptr;
}

void TableCursor::clearRow()
{
    m_hasRow = false;
    m_deleted = false;
    m_rowid = 0;
    m_rowSource = nullptr;
    const size_t n = m_def ? size_t(m_defCopy.fields.size()) : 0;
    m_values.assign(n, Variant::null());
    m_converted.assign(n, true);
}

void TableCursor::resetStream()
{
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
    out << Variant(double(m_rowid));
    return out;
}

// Inside a transaction the lock is ours and the walk's read sees our own writes: a write that
// leaves the current row where it stands in the index (or removes it) lets the walk go on from
// where it is, and the engine steps past a removed row. Anything else makes the walk find its
// place again.
bool TableCursor::keepStreamThroughWrite(bool movesInIndex)
{
    const bool keep = m_stream && !movesInIndex && m_db.inTransaction()
        && m_streamGeneration == m_db.generation();
    if (!keep)
        resetStream();
    return keep;
}

bool TableCursor::positionAfterCurrent(bool reverse)
{
    return startRanges(rangesAfter(currentIndexValues(), true, reverse, true), reverse, !reverse);
}

void TableCursor::moveFirst()
{
    if (!m_def)
        return;
    cancelUpdate();
    startRanges({ Range {} }, false, true);
}

void TableCursor::moveLast()
{
    if (!m_def)
        return;
    cancelUpdate();
    startRanges({ Range {} }, true, false);
}

void TableCursor::moveNext()
{
    if (!m_def || !m_hasRow)
        return;
    cancelUpdate();
    if (m_stream && m_streamGeneration == m_db.generation()) {
        m_readError.clear();
        m_rowSource = nullptr; // the row is left: what was not read is not needed
        const int rc = sqlite3_step(m_stream);
        if (rc == SQLITE_ROW) {
            loadRow();
            return;
        }
        resetStream();
        if (rc == SQLITE_DONE) {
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
    if (!m_index || key.isEmpty() || key.size() > m_index->columns.size()) {
        clearRow();
        fail(
            nullptr, ErrGeneral, QStringLiteral("Búsqueda no válida en la tabla %1.").arg(m_table));
        return false;
    }
    for (int i = 0; i < key.size(); ++i) {
        const FieldDef *f = m_defCopy.field(m_index->columns[i].field);
        DbError e;
        if (f && !Database::checkValue(key[i], *f, &e) && e.number == ErrTypeMismatch) {
            clearRow();
            return false;
        }
    }
    const bool reverse = op == Seek::LessOrEqual || op == Seek::Less;
    const bool strict = op == Seek::Greater || op == Seek::Less;
    startRanges(rangesAfter(key, strict, reverse, false), reverse, !reverse);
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
    NameSlot &slot = m_nameSlots[(quintptr(name.constData()) >> 4) % m_nameSlots.size()];
    if (slot.index >= 0 && slot.name.constData() == name.constData() && slot.name == name)
        return slot.index;
    auto it = m_fieldByName.constFind(name);
    const int index
        = it != m_fieldByName.constEnd() ? it.value() : m_fieldByName.value(name.toLower(), -1);
    if (index >= 0 && slot.index < 0)
        slot = NameSlot { name, index };
    return index;
}

Variant TableCursor::value(const QString &field) const
{
    if (!m_def)
        return Variant::null();
    const int i = fieldIndex(field);
    if (i < 0)
        return Variant::null();
    if (m_editMode != EditMode::None)
        return m_buffer[i];
    if (!m_hasRow || m_deleted)
        return Variant::null();
    return cell(i);
}

bool TableCursor::currentKeyEquals(const QList<Variant> &key) const
{
    if (!m_def || !m_index || !m_hasRow || m_deleted || key.size() > m_index->columns.size())
        return false;
    for (int i = 0; i < key.size(); ++i) {
        const IndexColumn &c = m_index->columns[i];
        const int fi = fieldIndex(c.field);
        const Variant &have = cell(fi);
        const Variant &want = key[i];
        if (isMissing(have) || isMissing(want)) {
            if (isMissing(have) != isMissing(want))
                return false;
            continue;
        }
        switch (m_defCopy.fields[fi].type) {
        case FieldType::Text:
        case FieldType::Memo: {
            const Qt::CaseSensitivity cs
                = c.collation == QLatin1String("NOCASE") ? Qt::CaseInsensitive : Qt::CaseSensitive;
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
    if (!m_def)
        return false;
    if (m_readOnly)
        return fail(nullptr, ErrGeneral,
            QStringLiteral(
                "No se puede actualizar: la base de datos o la tabla es de solo lectura."));
    cancelUpdate();
    m_buffer = m_defaults;
    m_changed.assign(m_buffer.size(), false);
    m_assignError.clear();
    m_editMode = EditMode::AddNew;
    return true;
}

bool TableCursor::reloadCurrent()
{
    DbError e;
    sqlite3_stmt *stmt = cached(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(m_selectList, m_quotedTable, Database::bookmarkColumn()),
        &e);
    if (!stmt)
        return fail(nullptr, e);
    sqlite3_bind_int64(stmt, 1, m_rowid);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        sqlite3_stmt *keep = m_stream;
        m_stream = stmt;
        loadRow();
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
    // inside this transaction with nothing written since is as it is now: the write lock kept
    // everyone else out.
    const bool current = m_db.inTransaction() && m_rowGeneration == m_db.generation();
    if (!current && !reloadCurrent()) {
        m_db.releaseEditLock(this, false);
        return fail(error, ErrRecordDeleted, QStringLiteral("El registro fue eliminado."));
    }
    m_buffer = m_values;
    m_changed.assign(m_buffer.size(), false);
    m_assignError.clear();
    m_editMode = EditMode::Edit;
    return true;
}

bool TableCursor::setValue(const QString &field, const Variant &value, DbError *error)
{
    if (m_editMode == EditMode::None)
        return fail(error, ErrUpdateWithoutEdit,
            QStringLiteral("Grabación sin un alta o una modificación en curso."));
    const int i = fieldIndex(field);
    if (i < 0)
        return fail(error, ErrItemNotFound, QStringLiteral("No existe el campo %1.").arg(field));
    const FieldDef &f = m_defCopy.fields[i];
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
    if (m_editMode == EditMode::None)
        return fail(error, ErrUpdateWithoutEdit,
            QStringLiteral("Grabación sin un alta o una modificación en curso."));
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
    for (size_t k = 0; ok && k < m_which.size(); ++k)
        ok = Database::bindValue(
            stmt, int(k) + 1, m_buffer[m_which[k]], &m_defCopy.fields[m_which[k]], &e, false);
    if (ok && m_editMode == EditMode::Edit)
        sqlite3_bind_int64(stmt, int(m_which.size()) + 1, m_rowid);
    if (ok) {
        bool movesInIndex = m_editMode == EditMode::AddNew;
        for (const int i : m_which)
            movesInIndex = movesInIndex || m_indexFields.contains(i);
        const bool keep = keepStreamThroughWrite(movesInIndex);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        m_db.touch();
        if (keep)
            m_streamGeneration = m_db.generation();
        if (rc != SQLITE_DONE) {
            e = m_db.errorFromEngine(rc);
            ok = false;
        }
    }
    const EditMode mode = m_editMode;
    m_editMode = EditMode::None;
    if (!ok) {
        m_db.releaseEditLock(this, false);
        return fail(error, e);
    }
    if (mode == EditMode::AddNew) {
        m_lastModified = sqlite3_last_insert_rowid(m_db.m_db);
    } else {
        // The row now holds what was written, as a read would give it back.
        m_lastModified = m_rowid;
        for (const int i : m_which)
            m_values[i] = stored(m_buffer[i], m_defCopy.fields[i]);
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
    if (m_editMode == EditMode::None)
        return;
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_db.releaseEditLock(this, false);
}

bool TableCursor::remove(DbError *error)
{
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
