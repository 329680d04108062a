#include "platform/db/table_cursor.h"

#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

QString trimRight(const QString &s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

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
        return fail(error, ErrGeneral, QStringLiteral("The database is closed."));
    close();
    DbError e;
    const TableDef *def = m_db.tableDef(m_table, &e);
    if (!def)
        return fail(error, e);
    m_defCopy = *def;
    m_def = &m_defCopy;
    quoteIdentifier(m_defCopy.name, &m_quotedTable);
    QStringList cols { QStringLiteral("rowid") };
    for (const auto &f : m_defCopy.fields) {
        QString q;
        quoteIdentifier(f.name, &q);
        cols << q;
    }
    m_selectList = cols.join(QStringLiteral(", "));
    m_fieldByName.clear();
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
    m_def = nullptr;
    clearRow();
}

bool TableCursor::setIndex(const QString &index, DbError *error)
{
    if (!m_def)
        return fail(error, ErrGeneral, QStringLiteral("The table is not open."));
    if (index.isEmpty()) {
        m_index.reset();
    } else {
        const IndexDef *ix = m_defCopy.index(index);
        if (!ix)
            return fail(error, ErrNotAnIndex,
                QStringLiteral("'%1' isn't an index in this table.").arg(index));
        m_index = *ix;
    }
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
    parts << (reverse ? QStringLiteral("rowid DESC") : QStringLiteral("rowid ASC"));
    return parts.join(QStringLiteral(", "));
}

// Rows that come after (or at, when not strict) the given leading values in scan order.
QString TableCursor::condition(const QList<Variant> &values, bool strict, bool reverse,
    bool rowidTail, QList<Variant> *binds, QList<const FieldDef *> *fields) const
{
    struct Col
    {
        QString expr;
        bool down; // values fall in scan order
        const FieldDef *field;
        Variant value;
    };
    QList<Col> cols;
    const int keyCount = int(values.size()) - (rowidTail ? 1 : 0);
    for (int i = 0; i < keyCount; ++i) {
        const IndexColumn &c = m_index->columns[i];
        QString q;
        quoteIdentifier(c.field, &q);
        if (!c.collation.isEmpty())
            q += QStringLiteral(" COLLATE ") + c.collation;
        cols << Col { q, c.descending != reverse, m_defCopy.field(c.field), values[i] };
    }
    if (rowidTail)
        cols << Col { QStringLiteral("rowid"), reverse, nullptr, values.last() };

    auto eq = [&](const Col &c) {
        if (isMissing(c.value))
            return c.expr + QStringLiteral(" IS NULL");
        *binds << c.value;
        *fields << c.field;
        return c.expr + QStringLiteral(" = ?");
    };
    auto after = [&](const Col &c) {
        if (!c.down) {
            if (isMissing(c.value))
                return c.expr + QStringLiteral(" IS NOT NULL");
            *binds << c.value;
            *fields << c.field;
            return c.expr + QStringLiteral(" > ?");
        }
        if (isMissing(c.value))
            return QStringLiteral("0");
        *binds << c.value;
        *fields << c.field;
        return QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(c.expr);
    };

    // A leading run of rising, non-null columns becomes one comparison the engine can answer
    // from the index; the exact test of the remaining columns follows it.
    int run = 0;
    while (run < cols.size() && !cols[run].down && !isMissing(cols[run].value))
        ++run;
    QStringList conj;
    if (run > 0) {
        QStringList exprs, marks;
        for (int i = 0; i < run; ++i) {
            exprs << cols[i].expr;
            marks << QStringLiteral("?");
            *binds << cols[i].value;
            *fields << cols[i].field;
        }
        const QString op
            = (run == cols.size() && strict) ? QStringLiteral(">") : QStringLiteral(">=");
        if (run == 1)
            conj << QStringLiteral("%1 %2 ?").arg(exprs[0], op);
        else
            conj << QStringLiteral("(%1) %2 (%3)")
                        .arg(
                            exprs.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", ")));
        if (run == cols.size())
            return conj.join(QStringLiteral(" AND "));
    }
    QStringList terms;
    for (int i = 0; i < cols.size(); ++i) {
        QStringList parts;
        for (int j = 0; j < i; ++j)
            parts << eq(cols[j]);
        parts << after(cols[i]);
        terms << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    if (!strict) {
        QStringList parts;
        for (const auto &c : cols)
            parts << eq(c);
        terms << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    conj << QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return conj.join(QStringLiteral(" AND "));
}

bool TableCursor::startQuery(const QString &where, const QList<Variant> &binds,
    const QList<const FieldDef *> &fields, bool reverse, bool streaming)
{
    resetStream();
    m_deleted = false;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_selectList, m_quotedTable);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderBy(reverse);
    if (!streaming)
        sql += QStringLiteral(" LIMIT 1");
    DbError e;
    sqlite3_stmt *stmt = cached(sql, &e);
    if (!stmt) {
        clearRow();
        return fail(nullptr, e);
    }
    for (int i = 0; i < binds.size(); ++i) {
        if (!Database::bindValue(stmt, i + 1, binds[i], fields[i], &e)) {
            clearRow();
            return fail(nullptr, e);
        }
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        m_stream = stmt;
        loadRow();
        if (!streaming)
            resetStream();
        else
            m_streamGeneration = m_db.generation();
        return true;
    }
    sqlite3_reset(stmt);
    clearRow();
    if (rc != SQLITE_DONE)
        return fail(nullptr, m_db.errorFromEngine(rc));
    return true;
}

void TableCursor::loadRow()
{
    m_hasRow = true;
    m_deleted = false;
    m_rowid = sqlite3_column_int64(m_stream, 0);
    m_values.resize(m_defCopy.fields.size());
    for (int i = 0; i < m_defCopy.fields.size(); ++i)
        m_values[i] = Database::columnValue(m_stream, i + 1, &m_defCopy.fields[i]);
}

void TableCursor::clearRow()
{
    m_hasRow = false;
    m_deleted = false;
    m_rowid = 0;
    m_values.assign(m_def ? m_defCopy.fields.size() : 0, Variant::null());
}

void TableCursor::resetStream()
{
    if (m_stream)
        sqlite3_reset(m_stream);
    m_stream = nullptr;
}

QList<Variant> TableCursor::currentIndexValues() const
{
    QList<Variant> out;
    if (m_index)
        for (const auto &c : m_index->columns)
            out << m_values[fieldIndex(c.field)];
    out << Variant(double(m_rowid));
    return out;
}

bool TableCursor::positionAfterCurrent(bool reverse)
{
    QList<Variant> binds;
    QList<const FieldDef *> fields;
    // The rowid rides as a double: exact far beyond any real table, and compared numerically.
    const QString where = condition(currentIndexValues(), true, reverse, true, &binds, &fields);
    return startQuery(where, binds, fields, reverse, !reverse);
}

void TableCursor::moveFirst()
{
    if (!m_def)
        return;
    cancelUpdate();
    startQuery(QString(), {}, {}, false, true);
}

void TableCursor::moveLast()
{
    if (!m_def)
        return;
    cancelUpdate();
    startQuery(QString(), {}, {}, true, false);
}

void TableCursor::moveNext()
{
    if (!m_def || !m_hasRow)
        return;
    cancelUpdate();
    if (m_stream && m_streamGeneration == m_db.generation() && !m_deleted) {
        const int rc = sqlite3_step(m_stream);
        if (rc == SQLITE_ROW) {
            loadRow();
            return;
        }
        resetStream();
        clearRow();
        if (rc != SQLITE_DONE)
            fail(nullptr, m_db.errorFromEngine(rc));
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
    startQuery(
        QStringLiteral("rowid = ?"), { Variant(double(bookmark)) }, { nullptr }, false, false);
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
        fail(nullptr, ErrGeneral, QStringLiteral("Invalid seek on table '%1'.").arg(m_table));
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
    QList<Variant> binds;
    QList<const FieldDef *> fields;
    const QString where = condition(key, strict, reverse, false, &binds, &fields);
    startQuery(where, binds, fields, reverse, !reverse);
    if (m_hasRow && op == Seek::Equal && !currentKeyEquals(key)) {
        resetStream();
        clearRow();
    }
    m_noMatch = !m_hasRow;
    return !m_noMatch;
}

int TableCursor::fieldIndex(const QString &name) const
{
    auto it = m_fieldByName.constFind(name);
    if (it != m_fieldByName.constEnd())
        return it.value();
    return m_fieldByName.value(name.toLower(), -1);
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
    return m_values[i];
}

bool TableCursor::currentKeyEquals(const QList<Variant> &key) const
{
    if (!m_def || !m_index || !m_hasRow || m_deleted || key.size() > m_index->columns.size())
        return false;
    for (int i = 0; i < key.size(); ++i) {
        const IndexColumn &c = m_index->columns[i];
        const int fi = fieldIndex(c.field);
        const Variant &have = m_values[fi];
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
        return fail(
            nullptr, ErrGeneral, QStringLiteral("Cannot update. Database or object is read-only."));
    cancelUpdate();
    m_buffer.clear();
    for (const auto &f : m_defCopy.fields)
        m_buffer.push_back(defaultOf(f));
    m_changed.assign(m_buffer.size(), false);
    m_assignError.clear();
    m_editMode = EditMode::AddNew;
    return true;
}

bool TableCursor::reloadCurrent()
{
    DbError e;
    sqlite3_stmt *stmt = cached(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_selectList, m_quotedTable), &e);
    if (!stmt)
        return fail(nullptr, e);
    sqlite3_bind_int64(stmt, 1, m_rowid);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        sqlite3_stmt *keep = m_stream;
        m_stream = stmt;
        loadRow();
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
        return fail(error, ErrGeneral, QStringLiteral("The table is not open."));
    if (m_readOnly)
        return fail(
            error, ErrGeneral, QStringLiteral("Cannot update. Database or object is read-only."));
    cancelUpdate();
    if (!hasCurrentRow())
        return fail(error, ErrNoCurrentRecord, QStringLiteral("No current record."));
    // An open read of this cursor would pin an old snapshot, and the write lock could then never
    // be taken however long we waited.
    resetStream();
    DbError e;
    if (!m_db.acquireEditLock(this, &e))
        return fail(error, e);
    // The row as it is now: another user may have changed it since it was read.
    if (!reloadCurrent()) {
        m_db.releaseEditLock(this, false);
        return fail(error, ErrRecordDeleted, QStringLiteral("Record is deleted."));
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
            QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int i = fieldIndex(field);
    if (i < 0)
        return fail(error, ErrItemNotFound,
            QStringLiteral("Item '%1' not found in this collection.").arg(field));
    DbError e;
    if (!Database::checkValue(value, m_defCopy.fields[i], &e)) {
        if (!m_assignError)
            m_assignError = e;
        return fail(error, e);
    }
    m_buffer[i] = normalized(value, m_defCopy.fields[i]);
    m_changed[i] = true;
    return true;
}

bool TableCursor::update(DbError *error)
{
    if (m_editMode == EditMode::None)
        return fail(error, ErrUpdateWithoutEdit,
            QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (m_assignError) {
        const DbError e = m_assignError;
        cancelUpdate();
        return fail(error, e);
    }
    QList<int> which;
    for (int i = 0; i < m_defCopy.fields.size(); ++i) {
        if (m_changed[i])
            which << i;
    }
    // Rows written one after another change the same fields: their statement text is made once.
    WriteSql &last = m_writeSql[m_editMode == EditMode::AddNew ? 0 : 1];
    if (!last.sql.isEmpty() && last.changed == m_changed)
        return write(last.sql, which, error);
    QStringList cols, marks;
    for (int i : which) {
        QString q;
        quoteIdentifier(m_defCopy.fields[i].name, &q);
        cols << q;
    }
    QString sql;
    if (m_editMode == EditMode::AddNew) {
        for (int k = 0; k < which.size(); ++k)
            marks << QStringLiteral("?");
        sql = which.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(m_quotedTable, cols.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")));
    } else {
        if (which.isEmpty()) {
            m_editMode = EditMode::None;
            m_db.releaseEditLock(this, true);
            m_lastModified = m_rowid;
            return true;
        }
        for (const auto &c : cols)
            marks << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                  .arg(m_quotedTable, marks.join(QStringLiteral(", ")));
    }
    last.changed = m_changed;
    last.sql = sql;
    return write(sql, which, error);
}

bool TableCursor::write(const QString &sql, const QList<int> &which, DbError *error)
{
    DbError e;
    sqlite3_stmt *stmt = cached(sql, &e);
    bool ok = stmt != nullptr;
    for (int k = 0; ok && k < which.size(); ++k)
        ok = Database::bindValue(stmt, k + 1, m_buffer[which[k]], &m_defCopy.fields[which[k]], &e);
    if (ok && m_editMode == EditMode::Edit)
        sqlite3_bind_int64(stmt, int(which.size()) + 1, m_rowid);
    if (ok) {
        resetStream();
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        m_db.touch();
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
        m_lastModified = sqlite3_last_insert_rowid(m_db.handle());
    } else {
        m_lastModified = m_rowid;
        reloadCurrent();
    }
    m_db.releaseEditLock(this, true);
    m_lastError.clear();
    return true;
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
        return fail(error, ErrGeneral, QStringLiteral("The table is not open."));
    if (m_readOnly)
        return fail(
            error, ErrGeneral, QStringLiteral("Cannot update. Database or object is read-only."));
    if (!hasCurrentRow())
        return fail(error, ErrNoCurrentRecord, QStringLiteral("No current record."));
    const bool locked = m_editMode == EditMode::Edit;
    m_editMode = EditMode::None;
    DbError e;
    sqlite3_stmt *stmt
        = cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_quotedTable), &e);
    if (!stmt) {
        if (locked)
            m_db.releaseEditLock(this, false);
        return fail(error, e);
    }
    resetStream();
    sqlite3_bind_int64(stmt, 1, m_rowid);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    m_db.touch();
    if (rc != SQLITE_DONE) {
        if (locked)
            m_db.releaseEditLock(this, false);
        return fail(error, m_db.errorFromEngine(rc));
    }
    m_deleted = true;
    if (locked)
        m_db.releaseEditLock(this, true);
    return true;
}

} // namespace db
