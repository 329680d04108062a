/*
 * Holds a grid's rows in a table of the in-memory work database under a random name, with a
 * leading line column and a non-unique index on it that fixes the display order: line, then
 * bookmark. A WorkTable works only while the database that made it lives: database() compares the
 * stored serial with the current one and gives null once the table is dropped or the database was
 * closed. Bulk loads go through Refill, which empties the table in one transaction and inserts
 * rows numbered in sequence, while appendRow, setCell and readRow handle single rows. Reads by
 * position walk the index in pages and cache the places of rows they pass, keyed by position and
 * cleared whenever the database's generation changes. Every change is bracketed by the
 * aboutToChange and changed signals.
 */
#include "runtime/data/work_table.h"

#include "platform/db/field_value.h"
#include "platform/db/statement.h"
#include "runtime/data/qv_stdfu_mod_work.h"
#include "runtime/dialogs/messages.h"

namespace {

// A random name that already exists is retried, up to this many times.
constexpr int MaxNameTries = 10;

bool fail(db::DbError *out, const db::DbError &e)
{
    if (out)
        *out = e;
    return false;
}

// A value already of its field's kind and within it is bound as it is, a text or a date without
// a copy (held keeps it until the statement has run); the rest through the database layer's
// checks.
bool bindCell(db::Statement &stmt, int position, const Variant &v, const db::FieldDef &f,
    QByteArray &held, db::DbError *error)
{
    // For example, a Text field of width 10 takes a 12-character text through bind, which applies
    // the field's checks, while an 8-character text goes through bindStored.
    if (db::holdsFieldKind(v, f) && (f.type != db::FieldType::Text || v.toText().size() <= f.width))
        return stmt.bindStored(position, v, f, held);
    return stmt.bind(position, v, &f, error);
}

QString quotedLine()
{
    QString line;
    db::quoteIdentifier(WorkLineField, &line);
    return line;
}

} // namespace

WorkTable::WorkTable(
    const QString &name, const QList<db::FieldDef> &columns, quint64 serial, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_columns(columns)
    , m_serial(serial)
{
    // The quoted name is made once and spliced into every statement.
    db::quoteIdentifier(m_name, &m_quoted);
}

std::unique_ptr<WorkTable> WorkTable::create(const QList<db::FieldDef> &columns, QObject *parent)
{
    // Opens the work database when needed; a failure there ends the program inside WorkDatabase,
    // and a null database gives no table.
    qv_stdfu_mod::WorkDatabase(1);
    db::Database *wdb = WorkDb();
    if (!wdb)
        return nullptr;
    qv_stdfu_mod::WorkTableDef def;
    // The line column comes first, so the caller's columns start at field 1, and m_columns is
    // fields.mid(1).
    qv_stdfu_mod::CreateWorkField(def, WorkLineField, db::FieldType::Long, 0, false);
    for (const auto &c : columns) {
        db::FieldDef f = c;
        // Missing values are inserted as null, so the required flags and defaults of the source
        // fields are dropped.
        f.required = false;
        f.defaultValue.clear();
        def.table.fields << f;
    }
    auto creationError = [](const db::DbError &e) {
        messages::show(
            QStringLiteral(" Error al crear la tabla de trabajo ") + QString::number(e.number));
        return nullptr;
    };
    db::DbError e;
    for (int tries = 1;; ++tries) {
        def.table.name = qv_stdfu_mod::RandomWorkName();
        if (qv_stdfu_mod::CreateWorkTable(*wdb, def, &e))
            break;
        // Only a name clash is retried; any other error is shown with its number.
        if (e.number != db::ErrTableExists)
            return creationError(e);
        if (tries >= MaxNameTries) {
            messages::show(QStringLiteral("Error al nombrar la tabla de trabajo"));
            return nullptr;
        }
    }
    if (!qv_stdfu_mod::CreateWorkIndex(*wdb, def.table.name, WorkKeyIndex,
            QStringLiteral("[") + WorkLineField + QStringLiteral("]"), false, false, &e)) {
        wdb->dropTable(def.table.name, nullptr);
        return creationError(e);
    }
    return std::unique_ptr<WorkTable>(new WorkTable(
        def.table.name, def.table.fields.mid(1), qv_stdfu_mod::WorkDatabaseSerial(), parent));
}

WorkTable::~WorkTable()
{
    drop();
}

db::Database *WorkTable::database() const
{
    // Both checks are needed: m_dropped covers drop(), and the serial covers WorkDatabase(0)
    // followed by a new open, after which the name no longer refers to this table.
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
    db::Statement count(*wdb, QStringLiteral("SELECT count(*) FROM %1").arg(m_quoted));
    // A failed count reads as an empty table.
    return count.step() == db::Statement::Step::Row ? int(count.int64(0)) : 0;
}

WorkTable::Refill::Refill(WorkTable &table)
    : m_table(table)
{
    db::Database *wdb = table.database();
    if (!wdb) {
        m_error = { db::ErrObjectNotFound, QStringLiteral("La tabla de trabajo ya no existe.") };
        return;
    }
    // aboutToChange is emitted only once the table is known to exist; commit or the destructor
    // then emits changed to match it.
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
        // Every index except the line key (compared without case) is dropped.
        for (const auto &ix : def->indexes)
            if (ix.name.compare(key, Qt::CaseInsensitive) != 0)
                sortIndexes << ix.name;
        for (const auto &name : std::as_const(sortIndexes))
            wdb->dropIndex(name, nullptr);
    }
    if (!wdb->execute(QStringLiteral("DELETE FROM %1").arg(table.m_quoted), {}, &m_error))
        return;
    QStringList marks;
    // There is one mark for the line column plus one per column, hence the <=.
    for (int i = 0; i <= table.columnCount(); ++i)
        marks << QStringLiteral("?");
    m_insert = db::Statement(*wdb,
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
            .arg(table.m_quoted, quotedLine(), table.quotedColumns(),
                marks.join(QStringLiteral(", "))),
        &m_error);
}

WorkTable::Refill::~Refill()
{
    m_insert = db::Statement();
    // Without a commit, an open transaction is rolled back, which leaves the rows as they were
    // before the refill, and changed is emitted to pair the earlier aboutToChange.
    if (m_transaction && m_transaction->active()) {
        m_transaction->rollback();
        m_table.notifyChanged();
    }
}

bool WorkTable::Refill::bindRow(const Variant *values, int count)
{
    // After any failed bind or step, m_error stays set, so every later row is refused and commit
    // rolls back.
    if (m_error || !m_insert.isValid())
        return false;
    // The statement is reset and rebound for each row, and columns past count are bound as null;
    // m_line grows only after a successful step, so line numbers stay consecutive.
    m_insert.reset();
    m_insert.bindInt(1, m_line + 1);
    const int columns = m_table.columnCount();
    static const Variant null = Variant::null();
    // One held buffer per column keeps that cell's text alive until the step runs.
    m_texts.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        if (!bindCell(m_insert, c + 2, c < count ? values[c] : null, m_table.m_columns[c],
                m_texts[size_t(c)], &m_error))
            return false;
    }
    if (m_insert.step(&m_error) != db::Statement::Step::Done)
        return false;
    ++m_line;
    return true;
}

qint64 WorkTable::Refill::append(const QList<Variant> &values)
{
    return append(values.constData(), int(values.size()));
}

qint64 WorkTable::Refill::append(const Variant *values, int count)
{
    if (!bindRow(values, count))
        return 0;
    // Gives 0 when the row was refused, and otherwise the database's lastInsertId, which is the
    // new row's bookmark.
    return m_table.database()->lastInsertId();
}

bool WorkTable::Refill::commit()
{
    // The insert is released before the commit.
    m_insert = db::Statement();
    if (!m_transaction)
        return false;
    if (m_error) {
        m_transaction->rollback();
        m_table.notifyChanged();
        return false;
    }
    const bool ok = m_transaction->commit(&m_error);
    if (!ok)
        m_transaction->rollback();
    // touch and the changed signal follow whether or not the commit held.
    m_table.database()->touch();
    m_table.notifyChanged();
    return ok;
}

bool WorkTable::clear(db::DbError *error)
{
    Refill r(*this);
    // This is a refill with no rows, so the table ends empty, or error receives the reason it
    // could not be emptied.
    return r.commit() || fail(error, r.error());
}

qint64 WorkTable::appendRow(const QList<Variant> &values, db::DbError *error)
{
    db::Database *wdb = database();
    if (!wdb) {
        fail(error, { db::ErrObjectNotFound, QStringLiteral("La tabla de trabajo ya no existe.") });
        return 0;
    }
    const QString line = quotedLine();
    QStringList marks {
        QStringLiteral("(SELECT coalesce(max(%1), -1) + 1 FROM %2)").arg(line, m_quoted)
    };
    for (int i = 0; i < columnCount(); ++i)
        marks << QStringLiteral("?");
    db::DbError e;
    db::Statement insert(*wdb,
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
            .arg(m_quoted, line, quotedColumns(), marks.join(QStringLiteral(", "))),
        &e);
    if (!insert.isValid()) {
        fail(error, e);
        return 0;
    }
    for (int c = 0; c < columnCount(); ++c) {
        // Values past the list are bound as null, and a bind failure returns before any signal is
        // emitted.
        if (!insert.bind(
                c + 1, c < values.size() ? values[c] : Variant::null(), &m_columns[c], &e)) {
            fail(error, e);
            return 0;
        }
    }
    notifyAboutToChange();
    const bool ok = insert.run(&e);
    // touch and changed follow the run whatever its result, matching the aboutToChange above.
    wdb->touch();
    qint64 bookmark = 0;
    if (ok)
        bookmark = wdb->lastInsertId();
    else
        fail(error, e);
    notifyChanged();
    return bookmark;
}

// The rows in display order ("QV SF LINE", then bookmark) from a place on: those of the place's
// line from its bookmark on, then the later lines. Each part is one range of the "QV KEY" index,
// so a read costs the rows it returns, wherever it starts.
bool WorkTable::walk(const Place *from, int limit, bool values,
    const std::function<void(const db::Statement &)> &row, db::DbError *error) const
{
    db::Database *wdb = database();
    if (!wdb || limit <= 0)
        return true;
    const QString line = quotedLine();
    const QString bookmark = db::Database::bookmarkColumn();
    QString select = QStringLiteral("SELECT %1, %2").arg(bookmark, line);
    if (values)
        select += QStringLiteral(", ") + quotedColumns();
    select += QStringLiteral(" FROM ") + m_quoted;
    // LIMIT is the last mark of each part and takes the number of rows still wanted.
    const QString order = QStringLiteral(" ORDER BY %1, %2 LIMIT ?").arg(line, bookmark);

    struct Part
    {
        QString where;
        QList<qint64> binds;
    };
    QList<Part> parts;
    // Without a place, the whole table is one range from its start.
    if (!from) {
        parts << Part { QString(), {} };
    } else if (from->lineIsNull) {
        // In this order a null line sorts before every number, so the rows with a line follow the
        // null rows.
        parts << Part { QStringLiteral(" WHERE %1 IS NULL AND %2 >= ?").arg(line, bookmark),
            { from->bookmark } }
              << Part { QStringLiteral(" WHERE %1 IS NOT NULL").arg(line), {} };
    } else {
        parts << Part { QStringLiteral(" WHERE %1 = ? AND %2 >= ?").arg(line, bookmark),
            { from->line, from->bookmark } }
              << Part { QStringLiteral(" WHERE %1 > ?").arg(line), { from->line } };
    }
    int left = limit;
    for (const Part &part : std::as_const(parts)) {
        db::DbError e;
        db::Statement read(*wdb, select + part.where + order, &e);
        if (!read.isValid())
            return fail(error, e);
        int position = 1;
        for (const qint64 b : part.binds)
            read.bindInt(position++, b);
        // With limit 10 and 4 rows from the first part, the second part runs with LIMIT 6.
        read.bindInt(position, left);
        db::Statement::Step step;
        while ((step = read.step(&e)) == db::Statement::Step::Row) {
            row(read);
            --left;
        }
        if (step == db::Statement::Step::Error)
            return fail(error, e);
        // The second part is skipped once the first has filled the limit.
        if (left <= 0)
            break;
    }
    return true;
}

WorkTable::Place WorkTable::placeOf(const db::Statement &row)
{
    // Column 0 is the bookmark and column 1 the line, the order in which walk selects them.
    return Place { row.isNull(1), row.int64(1), row.int64(0) };
}

bool WorkTable::readRows(int first, int count, std::vector<Row> *rows, db::DbError *error) const
{
    rows->clear();
    db::Database *wdb = database();
    if (!wdb || count <= 0 || first < 0)
        return true;
    // Any change of the database's generation makes every cached place stale.
    if (m_placesGeneration != wdb->generation()) {
        m_places.clear();
        m_placesGeneration = wdb->generation();
    }
    // From the nearest known place at or before the first row: its keys are walked up to the
    // first row (places are kept on the way), then the rows themselves are read.
    auto known = m_places.upper_bound(first);
    std::optional<Place> from;
    int position = 0;
    if (known != m_places.begin()) {
        --known;
        position = known->first;
        from = known->second;
    }
    auto keep = [&](int at, const Place &p) {
        // Places are kept at every PlaceStride-th position and at the first row asked for, so a
        // later page can start close by.
        if (at % PlaceStride == 0 || at == first)
            m_places[at] = p;
    };
    if (position < first) {
        int at = position;
        // With a place known at 200 and first 250, 51 keys are walked from 200, and position 250
        // is kept on the way.
        if (!walk(
                from ? &*from : nullptr, first - position + 1, false,
                [&](const db::Statement &s) { keep(at++, placeOf(s)); }, error))
            return false;
        // When the table has no row at position first, the page is empty and the call succeeds.
        if (at <= first)
            return true;
        from = m_places[first];
    }
    int at = first;
    // count + 1 rows are walked: the extra one records the place of the next page without becoming
    // a row, so reading 250 to 299 also stores 300.
    const bool ok = walk(
        from ? &*from : nullptr, count + 1, true,
        [&](const db::Statement &s) {
            const Place place = placeOf(s);
            keep(at, place);
            if (at++ == first + count) {
                m_places[first + count] = place;
                return;
            }
            Row r;
            r.bookmark = place.bookmark;
            r.line = int(place.line);
            r.values.reserve(m_columns.size());
            for (int c = 0; c < columnCount(); ++c)
                r.values.push_back(s.value(c + 2, &m_columns[c]));
            rows->push_back(std::move(r));
        },
        error);
    return ok;
}

bool WorkTable::readRow(qint64 bookmark, Row *row) const
{
    db::Database *wdb = database();
    if (!wdb)
        return false;
    db::Statement read(*wdb,
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
            .arg(quotedLine(), quotedColumns(), m_quoted, db::Database::bookmarkColumn()));
    read.bindInt(1, bookmark);
    if (read.step() != db::Statement::Step::Row)
        return false;
    row->bookmark = bookmark;
    row->line = int(read.int64(0));
    row->values.clear();
    for (int c = 0; c < columnCount(); ++c)
        row->values.push_back(read.value(c + 1, &m_columns[c]));
    return true;
}

qint64 WorkTable::bookmarkOfLine(int lineNumber) const
{
    db::Database *wdb = database();
    if (!wdb)
        return 0;
    const QString bookmark = db::Database::bookmarkColumn();
    db::Statement find(*wdb,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1")
            .arg(bookmark, m_quoted, quotedLine()));
    find.bindInt(1, lineNumber);
    return find.step() == db::Statement::Step::Row ? find.int64(0) : 0;
}

bool WorkTable::setCell(qint64 bookmark, int column, const Variant &value, db::DbError *error)
{
    db::Database *wdb = database();
    if (!wdb || column < 0 || column >= columnCount())
        return fail(error, { db::ErrItemNotFound, QStringLiteral("No existe ese campo.") });
    QString q;
    db::quoteIdentifier(m_columns[column].name, &q);
    db::DbError e;
    db::Statement set(*wdb,
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
            .arg(m_quoted, q, db::Database::bookmarkColumn()),
        &e);
    if (!set.isValid() || !set.bind(1, value, &m_columns[column], &e))
        return fail(error, e);
    set.bindInt(2, bookmark);
    // A cell is not part of the display order: the known places stay good.
    const bool placesCurrent = m_placesGeneration == wdb->generation();
    const bool ok = set.run(&e);
    wdb->touch();
    // The generation read after the write is taken over only when the cache was current before it,
    // since a cell value moves no row.
    if (placesCurrent)
        m_placesGeneration = wdb->generation();
    if (!ok)
        return fail(error, e);
    // A run that changed no row means no row has that bookmark.
    if (wdb->changes() == 0)
        return fail(
            error, { db::ErrNoCurrentRecord, QStringLiteral("No hay un registro actual.") });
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
    // The cursor runs on the line key index.
    auto cursor = std::make_unique<db::TableCursor>(*wdb, m_name, indexName(WorkKeyIndex));
    if (!cursor->open(error))
        return nullptr;
    return cursor;
}

void WorkTable::drop()
{
    // The destructor calls drop again, and the flag makes that second call do nothing.
    if (m_dropped)
        return;
    db::Database *wdb = database();
    notifyAboutToChange();
    // When the work database has been closed or replaced, the table went with it, so only the flag
    // and the signals remain.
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
