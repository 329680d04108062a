/*
 * Keeps a temporary table in the work database for a list panel. Each row carries a line number
 * that gives the panel's order, and its SQLite rowid serves as its bookmark. create makes the
 * table under a random name with a key index on the line field. Refill empties the table and
 * inserts rows in one transaction, while appendRow, setCell and the read methods each run a single
 * statement. Every operation first asks database(), which gives null once the table is dropped or
 * the work database's serial differs from the one recorded at create.
 */
#include "runtime/work_table.h"

#include "runtime/messages.h"
#include "runtime/qv_stdfu_mod_work.h"

#include <sqlcipher/sqlite3.h>

namespace {

// A name collision is retried with a fresh random name at most this many times.
constexpr int MaxNameTries = 10;

// Copies the error only when the caller asked for it and always gives false, so callers can write
// return fail(...).
bool fail(db::DbError *out, const db::DbError &e)
{
    if (out)
        *out = e;
    return false;
}

// "YYYY-MM-DD" of a whole day number, without the calendar classes (a refill writes one for
// every date cell).
int isoDay(qint64 dayNumber, char *out)
{
    // Worked example: day 0 gives z = 693899, era 4, day of era 109511, year of era 299, day of
    // year 304 and month index 9, so day 30, month 12, year 1899, written "1899-12-30".
    qint64 z = dayNumber + 693899; // days since 0000-03-01
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    // A year outside four digits gives 0, which makes bindCell fall back to the database layer.
    if (year < 0 || year > 9999)
        return 0;
    const int digits[] = { year / 1000, year / 100 % 10, year / 10 % 10, year % 10 };
    for (int i = 0; i < 4; ++i)
        out[i] = char('0' + digits[i]);
    out[4] = '-';
    out[5] = char('0' + month / 10);
    out[6] = char('0' + month % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
    return 10;
}

// Binds the common cases directly and leaves the rest to the database layer's checks.
// Texts are bound without a copy: `text` holds them until the statement has run.
bool bindCell(sqlite3_stmt *stmt, int position, const Variant &v, const db::FieldDef &f,
    QByteArray &text, db::DbError *error)
{
    // Each case binds directly only when the value already fits the field; anything else leaves
    // the switch and goes through Database::bindValue, which converts the value or reports the
    // error.
    switch (v.kind()) {
    case Variant::Kind::Null:
    case Variant::Kind::Empty:
        return sqlite3_bind_null(stmt, position) == SQLITE_OK;
    case Variant::Kind::Integer:
    case Variant::Kind::Long: {
        const qint64 n = v.toInt64();
        // A Long field takes the 32-bit range and an Integer field the 16-bit range, so 40000
        // binds directly only into a Long; every other field type takes the general path.
        const bool fits = f.type == db::FieldType::Long ? n >= -2147483648LL && n <= 2147483647LL
            : f.type == db::FieldType::Integer          ? n >= -32768 && n <= 32767
                                                        : false;
        if (fits)
            return sqlite3_bind_int64(stmt, position, n) == SQLITE_OK;
        break;
    }
    case Variant::Kind::Currency:
        if (f.type == db::FieldType::Currency)
            return sqlite3_bind_int64(stmt, position, v.toCurrency().raw()) == SQLITE_OK;
        break;
    case Variant::Kind::Date:
        if (f.type == db::FieldType::Date) {
            const Date d = v.toDate();
            char buf[16];
            // A date with a time part is not written as a bare day, so n stays 0. The local buffer
            // is bound with SQLITE_TRANSIENT because it ends when bindCell returns.
            const int n = d.hasTime() ? 0 : isoDay(d.wholeDay(), buf);
            if (n > 0)
                return sqlite3_bind_text(stmt, position, buf, n, SQLITE_TRANSIENT) == SQLITE_OK;
        }
        break;
    case Variant::Kind::Text:
        // A text longer than the field's width is left to the database layer's checks, while a
        // Memo takes any length.
        if ((f.type == db::FieldType::Text && v.toText().size() <= f.width)
            || f.type == db::FieldType::Memo) {
            // The UTF-8 bytes go into the caller's buffer so that SQLITE_STATIC can point at them;
            // that buffer must stay unchanged until the statement has stepped.
            text = v.toText().toUtf8();
            return sqlite3_bind_text(
                       stmt, position, text.constData(), int(text.size()), SQLITE_STATIC)
                == SQLITE_OK;
        }
        break;
    default:
        break;
    }
    return db::Database::bindValue(stmt, position, v, &f, error);
}

} // namespace

WorkTable::WorkTable(
    const QString &name, const QList<db::FieldDef> &columns, quint64 serial, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_columns(columns)
    , m_serial(serial)
{
    db::quoteIdentifier(m_name, &m_quoted);
}

std::unique_ptr<WorkTable> WorkTable::create(const QList<db::FieldDef> &columns, QObject *parent)
{
    qv_stdfu_mod::WorkDatabase(1);
    db::Database *wdb = WorkDb();
    if (!wdb)
        return nullptr;
    qv_stdfu_mod::WorkTableDef def;
    qv_stdfu_mod::CreateWorkField(def, WorkLineField, db::FieldType::Long, 0, false);
    for (const auto &c : columns) {
        db::FieldDef f = c;
        // Required flags and defaults are cleared, so a row may leave any column null.
        f.required = false;
        f.defaultValue.clear();
        def.table.fields << f;
    }
    auto creationError = [](const db::DbError &e) {
        messages::show(QStringLiteral(" Error creating SubFile") + QString::number(e.number));
        return nullptr;
    };
    db::DbError e;
    // Only ErrTableExists is retried; any other error ends creation at once with a message.
    for (int tries = 1;; ++tries) {
        def.table.name = qv_stdfu_mod::RandomWorkName();
        if (qv_stdfu_mod::CreateWorkTable(*wdb, def, &e))
            break;
        if (e.number != db::ErrTableExists)
            return creationError(e);
        if (tries >= MaxNameTries) {
            messages::show(QStringLiteral("Serializer Error"));
            return nullptr;
        }
    }
    // The key index on the line field is the one Refill keeps and openCursor opens on. When it
    // cannot be made, the new table is dropped again.
    if (!qv_stdfu_mod::CreateWorkIndex(*wdb, def.table.name, WorkKeyIndex,
            QStringLiteral("[") + WorkLineField + QStringLiteral("]"), false, false, &e)) {
        wdb->dropTable(def.table.name, nullptr);
        return creationError(e);
    }
    // mid(1) leaves out the first field, the line field added ahead of the columns, so column
    // numbers cover only the caller's columns. The current serial ties the table to this work
    // database.
    return std::unique_ptr<WorkTable>(new WorkTable(
        def.table.name, def.table.fields.mid(1), qv_stdfu_mod::WorkDatabaseSerial(), parent));
}

WorkTable::~WorkTable()
{
    drop();
}

db::Database *WorkTable::database() const
{
    // A serial other than the one recorded at create makes the table count as gone, just as drop
    // does.
    if (m_dropped || qv_stdfu_mod::WorkDatabaseSerial() != m_serial)
        return nullptr;
    return WorkDb();
}

QString WorkTable::indexName(const QString &index) const
{
    return qv_stdfu_mod::WorkIndexName(m_name, index);
}

QString WorkTable::quotedColumns() const
{
    QStringList cols;
    for (const auto &f : m_columns) {
        QString q;
        db::quoteIdentifier(f.name, &q);
        cols << q;
    }
    return cols.join(QStringLiteral(", "));
}

int WorkTable::rowCount() const
{
    db::Database *wdb = database();
    if (!wdb)
        return 0;
    sqlite3_stmt *stmt
        = wdb->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(m_quoted), nullptr);
    if (!stmt)
        return 0;
    // A failure to prepare or to step counts as an empty table.
    const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return n;
}

WorkTable::Refill::Refill(WorkTable &table)
    : m_table(table)
{
    db::Database *wdb = table.database();
    // Without a database the error is set before any notification, so bindRow and commit refuse
    // all work and aboutToChange is never sent.
    if (!wdb) {
        m_error = { db::ErrObjectNotFound, QStringLiteral("La tabla de trabajo ya no existe.") };
        return;
    }
    // aboutToChange goes out before the transaction starts; commit or the destructor sends the
    // matching changed.
    table.notifyAboutToChange();
    m_transaction.emplace(*wdb);
    if (!m_transaction->begin(&m_error))
        return;
    // The refill puts the rows back in the panel's order, so the sort indexes have nothing left
    // to do; keeping them would make every row of the refill pay for them. A sort makes its
    // index again.
    if (const db::TableDef *def = wdb->tableDef(table.m_name)) {
        const QString key = table.indexName(WorkKeyIndex);
        QStringList sortIndexes;
        for (const auto &ix : def->indexes)
            if (ix.name.compare(key, Qt::CaseInsensitive) != 0)
                sortIndexes << ix.name;
        for (const auto &name : std::as_const(sortIndexes))
            wdb->dropIndex(name, nullptr);
    }
    // The delete runs inside the transaction, so a rollback restores the old rows.
    if (!wdb->execute(QStringLiteral("DELETE FROM %1").arg(table.m_quoted), {}, &m_error))
        return;
    QStringList marks;
    // The loop runs up to columnCount inclusive: one mark for the line field and one for each
    // column.
    for (int i = 0; i <= table.columnCount(); ++i)
        marks << QStringLiteral("?");
    QString line;
    db::quoteIdentifier(WorkLineField, &line);
    // The statement is prepared once and reused for every row; a failed prepare leaves m_insert
    // null and m_error set.
    m_insert = wdb->prepare(
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
            .arg(table.m_quoted, line, table.quotedColumns(), marks.join(QStringLiteral(", "))),
        &m_error);
}

WorkTable::Refill::~Refill()
{
    if (m_insert)
        sqlite3_finalize(m_insert);
    // A Refill destroyed while its transaction is still active, that is without commit, rolls back
    // so the table keeps its old rows, and sends changed to close the aboutToChange.
    if (m_transaction && m_transaction->active()) {
        m_transaction->rollback();
        m_table.notifyChanged();
    }
}

bool WorkTable::Refill::bindRow(const Variant *values, int count)
{
    // An earlier error sticks: once m_error is set, every further row is refused and commit rolls
    // back.
    if (m_error || !m_insert)
        return false;
    sqlite3_reset(m_insert);
    // Lines are numbered from m_line + 1 in append order, so the rows keep the order the caller
    // gives them.
    sqlite3_bind_int(m_insert, 1, m_line + 1);
    const int columns = m_table.columnCount();
    static const Variant null = Variant::null();
    // One buffer per column keeps each bound text alive until sqlite3_step below.
    m_texts.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        // Values beyond count are bound as null, so a short row fills its remaining columns with
        // nulls.
        if (!bindCell(m_insert, c + 2, c < count ? values[c] : null, m_table.m_columns[c],
                m_texts[size_t(c)], &m_error))
            return false;
    }
    // When the step fails, the engine's error is stored and m_line stays unchanged.
    const int rc = sqlite3_step(m_insert);
    if (rc != SQLITE_DONE) {
        m_error = m_table.database()->errorFromEngine(rc);
        return false;
    }
    ++m_line;
    return true;
}

qint64 WorkTable::Refill::append(const QList<Variant> &values)
{
    if (!bindRow(values.constData(), int(values.size())))
        return 0;
    // The rowid just inserted is the row's bookmark; 0 means the row was not written.
    return sqlite3_last_insert_rowid(m_table.database()->handle());
}

qint64 WorkTable::Refill::append(const Variant *values, int count)
{
    if (!bindRow(values, count))
        return 0;
    return sqlite3_last_insert_rowid(m_table.database()->handle());
}

bool WorkTable::Refill::commit()
{
    // The insert statement is finalized and cleared before the commit, so the destructor does not
    // finalize it a second time.
    if (m_insert) {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
    }
    if (!m_transaction)
        return false;
    if (m_error) {
        m_transaction->rollback();
        m_table.notifyChanged();
        return false;
    }
    // A failed commit is rolled back, and changed is sent whichever way the transaction ends.
    const bool ok = m_transaction->commit(&m_error);
    if (!ok)
        m_transaction->rollback();
    m_table.database()->touch();
    m_table.notifyChanged();
    return ok;
}

bool WorkTable::clear(db::DbError *error)
{
    // A Refill with no rows deletes every row and the sort indexes in one transaction.
    Refill r(*this);
    return r.commit() || fail(error, r.error());
}

qint64 WorkTable::appendRow(const QList<Variant> &values, db::DbError *error)
{
    db::Database *wdb = database();
    if (!wdb) {
        fail(error, { db::ErrObjectNotFound, QStringLiteral("La tabla de trabajo ya no existe.") });
        return 0;
    }
    QString line;
    db::quoteIdentifier(WorkLineField, &line);
    QStringList marks {
        QStringLiteral("(SELECT coalesce(max(%1), -1) + 1 FROM %2)").arg(line, m_quoted)
    };
    for (int i = 0; i < columnCount(); ++i)
        marks << QStringLiteral("?");
    db::DbError e;
    sqlite3_stmt *stmt
        = wdb->prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                           .arg(m_quoted, line, quotedColumns(), marks.join(QStringLiteral(", "))),
            &e);
    if (!stmt) {
        fail(error, e);
        return 0;
    }
    // Parameters start at 1 here because the line value is a subquery, not a placeholder.
    for (int c = 0; c < columnCount(); ++c) {
        if (!db::Database::bindValue(
                stmt, c + 1, c < values.size() ? values[c] : Variant::null(), &m_columns[c], &e)) {
            sqlite3_finalize(stmt);
            fail(error, e);
            return 0;
        }
    }
    // The notifications surround only the step, so a binding failure changes nothing and sends
    // nothing.
    notifyAboutToChange();
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    wdb->touch();
    qint64 bookmark = 0;
    if (rc == SQLITE_DONE)
        bookmark = sqlite3_last_insert_rowid(wdb->handle());
    else
        fail(error, wdb->errorFromEngine(rc));
    notifyChanged();
    return bookmark;
}

bool WorkTable::readRows(int first, int count, std::vector<Row> *rows, db::DbError *error) const
{
    rows->clear();
    db::Database *wdb = database();
    // A table that is gone reads as an empty one, with no error.
    if (!wdb)
        return true;
    QString line;
    db::quoteIdentifier(WorkLineField, &line);
    db::DbError e;
    // Ordering by line and then rowid keeps rows that share a line in insertion order; the model's
    // rowOfBookmark counts positions in this same order.
    sqlite3_stmt *stmt = wdb->prepare(
        QStringLiteral("SELECT rowid, %1, %2 FROM %3 ORDER BY %1, rowid LIMIT ? OFFSET ?")
            .arg(line, quotedColumns(), m_quoted),
        &e);
    if (!stmt)
        return fail(error, e);
    sqlite3_bind_int(stmt, 1, count);
    sqlite3_bind_int(stmt, 2, first);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row r;
        r.bookmark = sqlite3_column_int64(stmt, 0);
        r.line = sqlite3_column_int(stmt, 1);
        r.values.reserve(m_columns.size());
        for (int c = 0; c < columnCount(); ++c)
            r.values.push_back(db::Database::columnValue(stmt, c + 2, &m_columns[c]));
        rows->push_back(std::move(r));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return fail(error, wdb->errorFromEngine(rc));
    return true;
}

bool WorkTable::readRow(qint64 bookmark, Row *row) const
{
    db::Database *wdb = database();
    if (!wdb)
        return false;
    QString line;
    db::quoteIdentifier(WorkLineField, &line);
    sqlite3_stmt *stmt = wdb->prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ?")
                                          .arg(line, quotedColumns(), m_quoted),
        nullptr);
    if (!stmt)
        return false;
    // An unknown bookmark leaves found false and row unchanged.
    sqlite3_bind_int64(stmt, 1, bookmark);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    if (found) {
        row->bookmark = bookmark;
        row->line = sqlite3_column_int(stmt, 0);
        row->values.clear();
        for (int c = 0; c < columnCount(); ++c)
            row->values.push_back(db::Database::columnValue(stmt, c + 1, &m_columns[c]));
    }
    sqlite3_finalize(stmt);
    return found;
}

qint64 WorkTable::bookmarkOfLine(int lineNumber) const
{
    db::Database *wdb = database();
    if (!wdb)
        return 0;
    QString line;
    db::quoteIdentifier(WorkLineField, &line);
    sqlite3_stmt *stmt
        = wdb->prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
                           .arg(m_quoted, line),
            nullptr);
    if (!stmt)
        return 0;
    // When several rows share a line, the lowest rowid wins; 0 means no row has that line.
    sqlite3_bind_int(stmt, 1, lineNumber);
    const qint64 b = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return b;
}

bool WorkTable::setCell(qint64 bookmark, int column, const Variant &value, db::DbError *error)
{
    db::Database *wdb = database();
    // A table that is gone and a column outside 0 to columnCount()-1 both give ErrItemNotFound.
    if (!wdb || column < 0 || column >= columnCount())
        return fail(error, { db::ErrItemNotFound, QStringLiteral("No existe ese campo.") });
    QString q;
    db::quoteIdentifier(m_columns[column].name, &q);
    db::DbError e;
    sqlite3_stmt *stmt
        = wdb->prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(m_quoted, q), &e);
    if (!stmt)
        return fail(error, e);
    if (!db::Database::bindValue(stmt, 1, value, &m_columns[column], &e)) {
        sqlite3_finalize(stmt);
        return fail(error, e);
    }
    sqlite3_bind_int64(stmt, 2, bookmark);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    wdb->touch();
    if (rc != SQLITE_DONE)
        return fail(error, wdb->errorFromEngine(rc));
    // The update succeeds without touching anything when no rowid matches, so zero changes is
    // reported as no current record.
    if (sqlite3_changes(wdb->handle()) == 0)
        return fail(
            error, { db::ErrNoCurrentRecord, QStringLiteral("No hay un registro actual.") });
    // Only cellChanged is emitted, without aboutToChange and changed, so a model can refresh one
    // cell instead of resetting.
    emit cellChanged(bookmark, column);
    return true;
}

std::unique_ptr<db::TableCursor> WorkTable::openCursor(db::DbError *error) const
{
    db::Database *wdb = database();
    if (!wdb) {
        fail(error, { db::ErrObjectNotFound, QStringLiteral("La tabla de trabajo ya no existe.") });
        return nullptr;
    }
    auto cursor = std::make_unique<db::TableCursor>(*wdb, m_name, indexName(WorkKeyIndex));
    if (!cursor->open(error))
        return nullptr;
    return cursor;
}

void WorkTable::drop()
{
    // drop runs only once, and the destructor calls it too.
    if (m_dropped)
        return;
    db::Database *wdb = database();
    // The notifications go out even when the work database is gone, so a model still resets to an
    // empty table, because database() then gives null.
    notifyAboutToChange();
    if (wdb)
        wdb->dropTable(m_name, nullptr);
    m_dropped = true;
    notifyChanged();
}

void WorkTable::notifyChanged()
{
    emit changed();
}

void WorkTable::notifyAboutToChange()
{
    emit aboutToChange();
}
