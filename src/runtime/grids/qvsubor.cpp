/*
 * Sorts a work table by one column by rewriting its first field, the line number, so that the
 * numbering follows that column, with the bookmark breaking ties. The setters record the grid,
 * database and table name, and Reorder uses them in turn. It checks the column, settles the
 * direction through ColumnSortTurns, makes sure an index on the column exists, collects the
 * bookmarks in the new order and renumbers them in one transaction. Text columns are ordered here
 * with spanish_order, and other types by the database's ORDER BY. The grid's redrawing is paused
 * and the work table's views are told before and after the renumbering.
 */
#include "runtime/grids/qvsubor.h"

#include "platform/db/statement.h"
#include "platform/values/spanish_order.h"
#include "runtime/data/qv_stdfu_mod_work.h"
#include "runtime/data/work_table.h"

#include <QWidget>
#include <algorithm>

void QVSUBOR::SubControl(QWidget *grid)
{
    m_grid = grid;
}

void QVSUBOR::SubBase(db::Database *database)
{
    m_base = database;
}

void QVSUBOR::SubTName(const QString &table)
{
    // A different table makes the index flags and every column's sort turn start afresh; setting
    // the same name keeps them.
    if (table != m_table) {
        m_indexExists.clear();
        m_turns.setColumns(0);
    }
    m_table = table;
}

void QVSUBOR::SubTable(WorkTable *table)
{
    m_workTable = table;
    // Without a table, the base and the name are cleared too.
    SubBase(table ? table->database() : nullptr);
    SubTName(table ? table->name() : QString());
}

bool QVSUBOR::nextDescending(int column) const
{
    return m_turns.nextDescending(column);
}

namespace {

// The bookmarks of a text column's rows in the alphabet's order (Null first), as the lists sort
// their names: the engine knows only its own orders, so the texts are sorted here.
std::vector<qint64> inAlphabetOrder(
    db::Database &database, const QString &table, const QString &field, bool descending)
{
    struct Row
    {
        qint64 bookmark;
        bool null;
        QString text;
    };
    std::vector<Row> rows;
    const QString bookmark = db::Database::bookmarkColumn();
    // table and field arrive already quoted; the NOCASE order is only a first pass, and the sort
    // below decides the final order.
    db::Statement walk(database,
        QStringLiteral("SELECT %3, %2 FROM %1 ORDER BY %2 COLLATE NOCASE, %3")
            .arg(table, field, bookmark));
    while (walk.step() == db::Statement::Step::Row)
        rows.push_back({ walk.int64(0), walk.isNull(1), walk.text(1) });
    std::sort(rows.begin(), rows.end(), [descending](const Row &a, const Row &b) {
        // Null sorts before any text and two Nulls tie; descending flips the whole comparison, so
        // Nulls come last then.
        const int c = a.null || b.null ? (a.null == b.null ? 0
                              : a.null                     ? -1
                                                           : 1)
                                       : spanish_order::compare(a.text, b.text);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        // Equal texts fall back to the bookmark, in the same direction as the sort, which gives
        // std::sort a complete order.
        return descending ? a.bookmark > b.bookmark : a.bookmark < b.bookmark;
    });
    std::vector<qint64> bookmarks;
    bookmarks.reserve(rows.size());
    for (const Row &r : rows)
        bookmarks.push_back(r.bookmark);
    return bookmarks;
}

} // namespace

bool QVSUBOR::ensureIndex(
    db::Database &database, const db::TableDef &def, int column, db::TableCursor *cursor)
{
    // fields[0] is the line field, so column 0 is fields[1].
    const db::FieldDef &field = def.fields[column + 1];
    db::IndexDef ix;
    ix.name = qv_stdfu_mod::WorkIndexName(m_table, field.name);
    // A refill drops the sort indexes, so the table's own list decides, not the flag alone.
    if (m_indexExists[column] && def.index(ix.name))
        return true;
    db::IndexColumn c;
    c.field = field.name;
    // Names sort as a reader expects them, whatever their case.
    if (field.type == db::FieldType::Text)
        c.collation = QStringLiteral("NOCASE");
    ix.columns << c;
    // The cursor is closed while the index is dropped and recreated, and reopened afterward.
    if (cursor)
        cursor->close();
    // Any index of that name is dropped first so an old one is replaced; the drop's result is not
    // checked.
    database.dropIndex(ix.name, nullptr);
    const bool ok = database.createIndex(m_table, ix, nullptr);
    if (cursor)
        cursor->open();
    // A failed create leaves the flag false, so the next sort of the column tries again.
    m_indexExists[column] = ok;
    return ok;
}

int QVSUBOR::Reorder(db::TableCursor *cursor, int column, int order)
{
    // The work table's own database takes precedence over the one given through SubBase.
    db::Database *database = m_workTable ? m_workTable->database() : m_base;
    if (!database)
        return 0;
    const db::TableDef *found = database->tableDef(m_table);
    // column + 1 must name a field: with fields line, a, b, columns 0 and 1 pass and 2 does not.
    if (!found || column < 0 || column + 1 >= found->fields.size())
        return 0;
    const db::TableDef def = *found;
    const size_t columns = size_t(def.fields.size() - 1);
    // A different column count resets every index flag and turn; setColumns(0) first clears the
    // turns even though setColumns below would keep a matching size.
    if (m_indexExists.size() != columns) {
        m_turns.setColumns(0);
        m_indexExists.assign(columns, false);
    }
    m_turns.setColumns(int(columns));
    // An explicit order of 0 or 1 sets the turn before take() reads it below, so this sort follows
    // it; -1 keeps the alternation.
    m_turns.setOrder(column, order);

    QString table, line, field;
    db::quoteIdentifier(m_table, &table);
    db::quoteIdentifier(def.fields[0].name, &line);
    db::quoteIdentifier(def.fields[column + 1].name, &field);
    const db::FieldDef &f = def.fields[column + 1];
    // Memo columns and empty tables return here, before the grid is frozen and before the column's
    // turn is taken.
    if (f.type == db::FieldType::Memo)
        return 0;
    {
        // The probe statement is destroyed at the end of this block, before the index work and the
        // writes.
        db::Statement any(*database, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table));
        if (any.step() != db::Statement::Step::Row)
            return 0;
    }

    if (m_grid)
        m_grid->setUpdatesEnabled(false);
    if (m_workTable)
        m_workTable->notifyAboutToChange();

    ensureIndex(*database, def, column, cursor);
    // take() flips the turn, so the first sort of a column is ascending, the next descending, and
    // so on.
    const bool descending = m_turns.take(column);

    // Ties keep the order of the rows' bookmarks; the way back reverses it.
    const QString bookmark = db::Database::bookmarkColumn();
    std::vector<qint64> bookmarks;
    if (f.type == db::FieldType::Text) {
        bookmarks = inAlphabetOrder(*database, table, field, descending);
    } else {
        const QString dir = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        // Descending gives ORDER BY field DESC, bookmark DESC, the same tie rule as the text path.
        db::Statement walk(*database,
            QStringLiteral("SELECT %4 FROM %1 ORDER BY %2%3, %4%3")
                .arg(table, field, dir, bookmark));
        while (walk.step() == db::Statement::Step::Row)
            bookmarks.push_back(walk.int64(0));
    }
    // One transaction: the work table is private, and the renumbering is all or nothing.
    db::Transaction t(*database);
    if (t.begin()) {
        db::Statement set(*database,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, line, bookmark));
        bool ok = set.isValid();
        for (size_t i = 0; ok && i < bookmarks.size(); ++i) {
            set.bindInt(1, qint64(i));
            set.bindInt(2, bookmarks[i]);
            ok = set.run();
        }
        // Commit happens only when every update ran.
        if (ok)
            t.commit();
    }
    // touch() and the steps after it run whether or not the renumbering was committed.
    database->touch();

    if (cursor && cursor->isOpen()) {
        // The cursor is switched to the table's "QV KEY" index and put on its first row.
        cursor->setIndex(qv_stdfu_mod::WorkIndexName(m_table, QStringLiteral("QV KEY")));
        cursor->moveFirst();
    }
    if (m_grid)
        m_grid->setUpdatesEnabled(true);
    if (m_workTable)
        m_workTable->notifyChanged();
    // The result is 0 on every path.
    return 0;
}
