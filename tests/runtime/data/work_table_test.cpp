/*
 * Tests work tables: scratch tables in one shared in-memory work database, each with a leading
 * line-number field and a key index on it. WorkTable::create opens the database on first use and
 * picks a free random name, Refill replaces all rows at once or none, and WorkTableModel shows the
 * rows to a Qt view in line order, reading them in blocks and sorting on header clicks through its
 * QVSUBOR sorter, which builds an index per sorted column and renumbers the lines. The database is
 * global: qv_stdfu_mod::WorkDatabase(0) closes it and WorkDatabase(1) opens a new one, and a table
 * that outlives its database reads as empty.
 */
#include "platform/db/dynaset.h"
#include "runtime/data/qv_stdfu_mod_work.h"
#include "runtime/data/work_table.h"
#include "runtime/grids/qvsubor.h"
#include "runtime/grids/work_table_model.h"
#include "support/scripted_messages.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A Text field with its width; longer values are refused on write, as the 41-character tests show.
db::FieldDef text(const QString &name, int width)
{
    db::FieldDef f;
    f.name = name;
    f.type = db::FieldType::Text;
    f.width = width;
    return f;
}

// A field of the given type, with its width left at the FieldDef default.
db::FieldDef typed(const QString &name, db::FieldType type)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

// Dereferences the optional without a check, so only valid dates may be passed.
Date ymd(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// The holidays grid of the non-working days panel.
QList<db::FieldDef> holidayColumns()
{
    return { typed("FeriadoFecha", db::FieldType::Date), text("FeriadoDesc", 40) };
}

// Rows given with fewer values than these four columns leave the rest Null, which shows as empty.
QList<db::FieldDef> agentColumns()
{
    return { text("MaeAgente", 10), text("MaeNombre", 40),
        typed("MaeCuit", db::FieldType::Currency), text("MaeTit_ads", 2) };
}

// Display text of column c, row by row in the model's current order.
QStringList column(const WorkTableModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, c)).toString();
    return out;
}

// LineRole of each row, to check that line numbers follow the display order.
QList<int> lines(const WorkTableModel &m)
{
    QList<int> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, 0), WorkTableModel::LineRole).toInt();
    return out;
}

struct WorkTables : ::testing::Test
{
    // The work database is global; closing it here gives each test a fresh start with WorkDb()
    // null.
    void TearDown() override { qv_stdfu_mod::WorkDatabase(0); }
    ScriptedMessages shown;
};

// append returns 0 on failure and commit makes the rows visible; the ASSERTs only leave this
// helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void fill(WorkTable &t, const QList<QList<Variant>> &rows)
{
    WorkTable::Refill r(t);
    for (const auto &row : rows)
        ASSERT_NE(r.append(row), 0) << r.error().text.toStdString();
    ASSERT_TRUE(r.commit());
}

} // namespace

// No work database exists until the first table is made.
TEST_F(WorkTables, TwoPanelsShareTheMemoryDatabaseWithTablesOfTheirOwn)
{
    EXPECT_EQ(WorkDb(), nullptr);
    auto agents = WorkTable::create(agentColumns());
    auto holidays = WorkTable::create(holidayColumns());
    ASSERT_TRUE(agents && holidays);
    db::Database *wdb = WorkDb();
    ASSERT_NE(wdb, nullptr);
    EXPECT_EQ(agents->database(), wdb);
    EXPECT_EQ(holidays->database(), wdb);
    EXPECT_NE(agents->name(), holidays->name());
    // Names are "0", four digits and "_qv", checked over 200 draws.
    static const QRegularExpression shape("^0\\d{4}_qv$");
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(shape.match(qv_stdfu_mod::RandomWorkName()).hasMatch());
    EXPECT_TRUE(shape.match(agents->name()).hasMatch());

    // Each table has its own line-number index; the engine's index names do not collide.
    for (const WorkTable *t : { agents.get(), holidays.get() }) {
        const db::TableDef *def = wdb->tableDef(t->name());
        ASSERT_TRUE(def);
        ASSERT_FALSE(def->fields.isEmpty());
        EXPECT_EQ(def->fields[0].name, WorkLineField);
        EXPECT_EQ(def->fields[0].type, db::FieldType::Long);
        const db::IndexDef *key = def->index(t->indexName(WorkKeyIndex));
        ASSERT_TRUE(key);
        // The key over the line field is not unique, since rows written through a cursor can share
        // a line, as a later test does.
        EXPECT_FALSE(key->unique);
        ASSERT_FALSE(key->columns.isEmpty());
        EXPECT_EQ(key->columns[0].field, WorkLineField);
    }

    ASSERT_NO_FATAL_FAILURE(fill(*agents, { { "S-1", "UNO" }, { "S-2", "DOS" } }));
    ASSERT_NO_FATAL_FAILURE(fill(*holidays, { { ymd(2024, 1, 1), "Año nuevo" } }));
    EXPECT_EQ(agents->rowCount(), 2);
    EXPECT_EQ(holidays->rowCount(), 1);

    // Private to this run, in memory only: no file, and nothing spilled to temporary files.
    db::Statement list(*wdb, "PRAGMA database_list");
    ASSERT_TRUE(list.isValid());
    while (list.step() == db::Statement::Step::Row)
        EXPECT_EQ(list.text(2), "");
    db::Statement temp(*wdb, "PRAGMA temp_store");
    ASSERT_EQ(temp.step(), db::Statement::Step::Row);
    EXPECT_EQ(temp.int64(0), 2); // memory

    // Closing the panels drops their tables; the last one closes the work database.
    agents.reset();
    EXPECT_EQ(wdb->tableNames(), QStringList { holidays->name() });
    holidays.reset();
    // Destroying a WorkTable drops its table; the database stays open until WorkDatabase(0).
    EXPECT_TRUE(wdb->tableNames().isEmpty());
    qv_stdfu_mod::WorkDatabase(0);
    EXPECT_EQ(WorkDb(), nullptr);
    EXPECT_TRUE(shown.shown().isEmpty());
}

// After WorkDatabase(0) and then (1), the old table points at no database: it has zero rows, its
// Refill is not ok and cannot commit, and its model reloads empty.
TEST_F(WorkTables, TableOutlivingTheWorkDatabaseIsEmptyAndHarmless)
{
    auto t = WorkTable::create(agentColumns());
    ASSERT_TRUE(t);
    ASSERT_NO_FATAL_FAILURE(fill(*t, { { "S-1", "UNO" } }));
    WorkTableModel model(t.get());
    EXPECT_EQ(model.rowCount(), 1);
    qv_stdfu_mod::WorkDatabase(0);
    qv_stdfu_mod::WorkDatabase(1); // a new run of panels
    EXPECT_EQ(t->database(), nullptr);
    EXPECT_EQ(t->rowCount(), 0);
    WorkTable::Refill r(*t);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.commit());
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    t.reset(); // drops nothing in the new database
}

// One Refill gives one modelReset, and the lines run 0, 1, 2 in append order, not key order.
TEST_F(WorkTables, RefillNumbersTheLinesAndIsAllOrNothing)
{
    auto t = WorkTable::create(agentColumns());
    ASSERT_TRUE(t);
    WorkTableModel model(t.get());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ASSERT_NO_FATAL_FAILURE(fill(*t,
        { { "S-3", "TRES" }, { "S-1", "UNO", Currency::fromInt(20123456789) }, { "S-2", "DOS" } }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(lines(model), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(column(model, 0), (QStringList { "S-3", "S-1", "S-2" }));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "20123456789");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), ""); // Null shows empty

    // A row that does not fit stops the refill and the old rows stay.
    {
        WorkTable::Refill r(*t);
        EXPECT_NE(r.append(QList<Variant> { "S-9", "NUEVO" }), 0);
        // 41 characters exceed the width 40 of MaeNombre, so append returns 0 with
        // ErrFieldTooSmall and commit fails, leaving the old rows.
        EXPECT_EQ(r.append(QList<Variant> { "S-10", QString(41, QChar('x')) }), 0);
        EXPECT_EQ(r.error().number, db::ErrFieldTooSmall);
        EXPECT_FALSE(r.commit());
    }
    EXPECT_EQ(column(model, 0), (QStringList { "S-3", "S-1", "S-2" }));

    // An empty filter leaves the table and the grid without rows.
    ASSERT_NO_FATAL_FAILURE(fill(*t, {}));
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(model.rowCount(), 0);

    // Rows added one by one (the panel's per-row load) continue the numbering.
    EXPECT_NE(t->appendRow({ "A", "a" }), 0);
    EXPECT_NE(t->appendRow({ "B", "b" }), 0);
    EXPECT_EQ(lines(model), (QList<int> { 0, 1 }));
    EXPECT_EQ(t->bookmarkOfLine(1), model.bookmark(1));
    EXPECT_EQ(t->bookmarkOfLine(7), 0);
}

TEST_F(WorkTables, HeaderClicksSortAscendingDescendingAscending)
{
    auto t = WorkTable::create(agentColumns());
    ASSERT_TRUE(t);
    ASSERT_NO_FATAL_FAILURE(
        fill(*t, { { "S-2", "beta" }, { "S-3", "Alfa" }, { "S-1", "gamma" }, { "S-4", "alfa" } }));
    WorkTableModel model(t.get());
    QTableView grid;
    grid.setModel(&model);
    // The view is handed to the sorter, and after the sorts its updates must still be enabled.
    model.sorter().SubControl(&grid);

    model.sortByColumn(1);
    // Case is ignored: "Alfa" and "alfa" (S-3, S-4) come before "beta", and the lines are
    // renumbered 0 to 3 in the new order.
    EXPECT_EQ(column(model, 0), (QStringList { "S-3", "S-4", "S-2", "S-1" }));
    EXPECT_EQ(lines(model), (QList<int> { 0, 1, 2, 3 }));
    model.sortByColumn(1);
    EXPECT_EQ(column(model, 0), (QStringList { "S-1", "S-2", "S-4", "S-3" }));
    model.sortByColumn(1);
    EXPECT_EQ(column(model, 0), (QStringList { "S-3", "S-4", "S-2", "S-1" }));
    EXPECT_TRUE(grid.updatesEnabled());

    // Another column keeps its own alternation; the view's explicit order is obeyed.
    model.sortByColumn(0);
    EXPECT_EQ(column(model, 0), (QStringList { "S-1", "S-2", "S-3", "S-4" }));
    // An explicit descending sort counts as the column's last order, so the next click goes
    // ascending.
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(column(model, 0), (QStringList { "S-4", "S-3", "S-2", "S-1" }));
    model.sortByColumn(0);
    EXPECT_EQ(column(model, 0), (QStringList { "S-1", "S-2", "S-3", "S-4" }));

    // The sort index was made once, named after its table.
    const db::TableDef *def = WorkDb()->tableDef(t->name());
    ASSERT_TRUE(def);
    EXPECT_TRUE(def->index(t->indexName("MaeNombre")));
    // Three indexes after sorting two columns, so three clicks on MaeNombre did not make three of
    // them.
    EXPECT_EQ(def->indexes.size(), 3);
}

// Dates sort by value with the empty date first and show as dd/mm/yyyy; integers sort as numbers,
// so 9 comes before 10 and 100.
TEST_F(WorkTables, DatesSortAsDatesAndNumbersAsNumbers)
{
    auto t = WorkTable::create({ typed("VenFecha", db::FieldType::Date), text("VenDesc", 20),
        typed("VenAno", db::FieldType::Integer) });
    ASSERT_TRUE(t);
    ASSERT_NO_FATAL_FAILURE(fill(*t,
        { { ymd(2024, 1, 2), "b", Variant::integer(10) },
            { ymd(2023, 12, 15), "a", Variant::integer(9) },
            { EmptyDate, "none", Variant::integer(100) },
            { ymd(2023, 3, 1), "c", Variant::integer(-1) } }));
    WorkTableModel model(t.get());
    model.sortByColumn(0);
    EXPECT_EQ(column(model, 0), (QStringList { "", "01/03/2023", "15/12/2023", "02/01/2024" }));
    model.sortByColumn(2);
    EXPECT_EQ(column(model, 2), (QStringList { "-1", "9", "10", "100" }));
}

TEST_F(WorkTables, ReorderLeavesThePanelCursorOnTheFirstRowOfTheNewOrder)
{
    auto t = WorkTable::create(holidayColumns());
    ASSERT_TRUE(t);
    ASSERT_NO_FATAL_FAILURE(
        fill(*t, { { ymd(2024, 5, 1), "Trabajador" }, { ymd(2024, 1, 1), "Año nuevo" } }));
    auto cursor = t->openCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->text("FeriadoDesc"), "Trabajador");
    QVSUBOR sorter;
    sorter.SubBase(WorkDb());
    sorter.SubTName(t->name());
    EXPECT_EQ(sorter.Reorder(cursor.get(), 0), 0);
    ASSERT_TRUE(cursor->isOpen());
    EXPECT_EQ(cursor->currentIndex()->name, t->indexName(WorkKeyIndex));
    EXPECT_EQ(cursor->text("FeriadoDesc"), "Año nuevo");
    EXPECT_EQ(cursor->number(WorkLineField), 0);
    cursor->moveNext();
    EXPECT_EQ(cursor->text("FeriadoDesc"), "Trabajador");
    EXPECT_TRUE(sorter.nextDescending(0));

    // Nothing to sort: no index is made and the alternation does not move.
    ASSERT_NO_FATAL_FAILURE(fill(*t, {}));
    QVSUBOR other;
    other.SubTable(t.get());
    other.Reorder(nullptr, 1);
    EXPECT_FALSE(other.nextDescending(1));
    cursor.reset();
}

TEST_F(WorkTables, GridEditsCellsItMayWriteAndRefusesBadValues)
{
    auto t = WorkTable::create(holidayColumns());
    ASSERT_TRUE(t);
    ASSERT_NO_FATAL_FAILURE(fill(*t, { { ymd(2024, 5, 1), "Trabajador" } }));
    WorkTableModel model(t.get());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex date = model.index(0, 0);
    const QModelIndex desc = model.index(0, 1);
    EXPECT_TRUE(model.flags(desc) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(date, Qt::EditRole).toString(), "01/05/2024");

    // Date text is parsed as dd/mm/yyyy, stored at once through the row's bookmark, and signalled
    // by one dataChanged.
    EXPECT_TRUE(model.setData(date, "25/05/2024"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.value(0, 0).toDate(), ymd(2024, 5, 25));
    WorkTable::Row stored;
    ASSERT_TRUE(t->readRow(model.bookmark(0), &stored));
    ASSERT_FALSE(stored.values.empty());
    EXPECT_EQ(stored.values[0].toDate(), ymd(2024, 5, 25));

    // An impossible date and non-date text are refused, as are 41 characters for width 40, and the
    // old value stays.
    for (const char *bad : { "31/02/2024", "mañana" })
        EXPECT_FALSE(model.setData(date, bad)) << bad;
    EXPECT_FALSE(model.setData(desc, QString(41, QChar('x'))));
    EXPECT_EQ(model.value(0, 1).toText(), "Trabajador");
    // ValueRole takes a Variant as it is, without parsing text.
    EXPECT_TRUE(model.setData(
        desc, QVariant::fromValue(Variant("Día del trabajador")), WorkTableModel::ValueRole));
    EXPECT_EQ(model.data(desc).toString(), "Día del trabajador");
    // Empty text clears the date to the empty date.
    EXPECT_TRUE(model.setData(date, ""));
    EXPECT_EQ(model.data(date).toString(), "");
    EXPECT_TRUE(model.value(0, 0).toDate().isEmpty());

    // Locking all columns and then unlocking column 1 leaves only the description editable.
    model.setAllColumnsLocked(true);
    EXPECT_FALSE(model.flags(desc) & Qt::ItemIsEditable);
    model.setColumnLocked(1, false);
    EXPECT_TRUE(model.flags(desc) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(date) & Qt::ItemIsEditable);

    model.setColumnCaption(1, "Descripción");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Descripción");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "FeriadoFecha");
    // The formatter changes only the displayed text; EditRole still gives the raw value, which is
    // empty for the empty date.
    model.setColumnFormatter(0, [](const Variant &v) { return v.toDate().isEmpty() ? "-" : "x"; });
    EXPECT_EQ(model.data(date).toString(), "-");
    EXPECT_EQ(model.data(date, Qt::EditRole).toString(), "");
}

TEST_F(WorkTables, LargeTableReadsTheRightRowAcrossBlocks)
{
    auto t = WorkTable::create({ typed("N", db::FieldType::Long), text("T", 10) });
    ASSERT_TRUE(t);
    {
        WorkTable::Refill r(*t);
        for (int i = 0; i < 3000; ++i)
            r.append(QList<Variant> { Variant::longValue(i), QString::number(i) });
        ASSERT_TRUE(r.commit());
    }
    WorkTableModel model(t.get());
    ASSERT_EQ(model.rowCount(), 3000);
    // Rows on both sides of 256 and 512 check reads that cross block edges.
    for (int r : { 0, 255, 256, 2999, 1234, 511, 512 })
        EXPECT_EQ(model.value(r, 0).toInt64(), r);
    EXPECT_FALSE(model.index(3000, 0).isValid());
    const qint64 b = t->bookmarkOfLine(2000);
    EXPECT_EQ(model.rowOfBookmark(b), 2000);
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.value(0, 0).toInt64(), 2999);
    EXPECT_EQ(model.rowOfBookmark(b), 999);
}

TEST_F(WorkTables, NameTakenTriesAnotherAndGivesUpAfterTen)
{
    qv_stdfu_mod::WorkDatabase(1);
    db::Database *wdb = WorkDb();
    ASSERT_NE(wdb, nullptr);
    // Seeding with 42 makes RandomWorkName repeat the same ten names, so the test can take them
    // ahead of create.
    qv_stdfu_mod::SeedRandom(42);
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << qv_stdfu_mod::RandomWorkName();

    db::TableDef taken { names[0], { typed("X", db::FieldType::Long) }, {} };
    ASSERT_TRUE(wdb->createTable(taken));
    qv_stdfu_mod::SeedRandom(42);
    auto second = WorkTable::create(holidayColumns());
    ASSERT_TRUE(second);
    // Two of the ten draws could be equal, so the name check only holds when the first two differ.
    if (names[1] != names[0]) {
        EXPECT_EQ(second->name(), names[1]);
    }
    second.reset();

    for (const QString &n : names.mid(1)) {
        db::TableDef d { n, { typed("X", db::FieldType::Long) }, {} };
        if (!wdb->hasTable(n)) {
            ASSERT_TRUE(wdb->createTable(d));
        }
    }
    qv_stdfu_mod::SeedRandom(42);
    // With all ten names taken, create gives up and shows one message.
    EXPECT_FALSE(WorkTable::create(holidayColumns()));
    EXPECT_EQ(shown.texts(), QStringList { "Error al nombrar la tabla de trabajo" });
}

TEST_F(WorkTables, FieldAndIndexHelpers)
{
    qv_stdfu_mod::WorkDatabase(1);
    ASSERT_NE(WorkDb(), nullptr);
    db::Database &wdb = *WorkDb();
    qv_stdfu_mod::WorkTableDef def;
    def.table.name = "07777_qv";
    qv_stdfu_mod::CreateWorkField(def, "Id", db::FieldType::Long, 0, true);
    qv_stdfu_mod::AddWorkField(def, "Name", db::FieldType::Text, 5);
    qv_stdfu_mod::AddWorkField(def, "Amount", db::FieldType::Currency, 0);
    ASSERT_TRUE(qv_stdfu_mod::CreateWorkTable(wdb, def, nullptr));
    const db::TableDef *read = wdb.tableDef("07777_qv");
    ASSERT_TRUE(read);
    ASSERT_NE(read->field("Name"), nullptr);
    EXPECT_EQ(read->field("Name")->width, 5);

    // The counter numbers new rows by itself.
    ASSERT_TRUE(wdb.execute("INSERT INTO \"07777_qv\" (Name) VALUES ('a'), ('b')"));
    db::TableCursor c(wdb, "07777_qv");
    ASSERT_TRUE(c.open());
    EXPECT_EQ(c.number("Id"), 1);
    c.moveNext();
    EXPECT_EQ(c.number("Id"), 2);
    c.close();

    // An index of the same name is replaced, not refused.
    ASSERT_TRUE(
        qv_stdfu_mod::CreateWorkIndex(wdb, "07777_qv", "ByName", "+Name;-Amount", false, false));
    ASSERT_TRUE(qv_stdfu_mod::CreateWorkIndex(wdb, "07777_qv", "ByName", "[Amount]", true, false));
    read = wdb.tableDef("07777_qv");
    // Looked up by WorkIndexName of table and name, the index now holds Amount alone and is
    // unique, as the second call asked.
    const db::IndexDef *ix = read->index(qv_stdfu_mod::WorkIndexName("07777_qv", "ByName"));
    ASSERT_TRUE(ix);
    EXPECT_TRUE(ix->unique);
    ASSERT_EQ(ix->columns.size(), 1);
    EXPECT_EQ(ix->columns[0].field, "Amount");
}

TEST_F(WorkTables, DatesComeBackAsTheyWentInOverTheWholeCalendar)
{
    auto t = WorkTable::create({ typed("D", db::FieldType::Date) });
    ASSERT_TRUE(t);
    // Includes the empty date, days on either side of 30 December 1899 and of the end of February
    // 1900, a leap day, the last day of year 9999, and a value with a time of day.
    QList<Date> dates { EmptyDate, ymd(1899, 12, 30), ymd(1899, 12, 29), ymd(1900, 2, 28),
        ymd(1900, 3, 1), ymd(2000, 2, 29), ymd(2024, 12, 31), ymd(9999, 12, 31),
        *Date::fromYmd(2024, 6, 1, 13, 45, 10) };
    // Adds a Date every 9973 units of its numeric value across the span the loop walks, so the
    // range is sampled evenly and not just at chosen days.
    for (double d = -657434; d < 2958465; d += 9973.0)
        dates << Date(d);
    {
        WorkTable::Refill r(*t);
        for (const Date &d : dates)
            ASSERT_NE(r.append(QList<Variant> { Variant(d) }), 0);
        ASSERT_TRUE(r.commit());
    }
    std::vector<WorkTable::Row> rows;
    // readRows(first, count) gives rows in display order; all of them are asked for in one call.
    ASSERT_TRUE(t->readRows(0, int(dates.size()), &rows));
    ASSERT_EQ(rows.size(), size_t(dates.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_FALSE(rows[i].values.empty()) << i;
        EXPECT_EQ(rows[i].values[0].toDate(), dates[int(i)]) << dates[int(i)].toIso().toStdString();
    }
}

TEST_F(WorkTables, RefillForgetsTheSortAndTheNextSortStartsAgain)
{
    auto t = WorkTable::create(holidayColumns());
    ASSERT_TRUE(t);
    ASSERT_NO_FATAL_FAILURE(fill(*t, { { ymd(2024, 5, 1), "b" }, { ymd(2024, 1, 1), "a" } }));
    WorkTableModel model(t.get());
    model.sortByColumn(1);
    ASSERT_NE(WorkDb()->tableDef(t->name()), nullptr);
    EXPECT_TRUE(WorkDb()->tableDef(t->name())->index(t->indexName("FeriadoDesc")));
    // A refill puts the rows back in line order and drops the sort index.
    ASSERT_NO_FATAL_FAILURE(
        fill(*t, { { ymd(2024, 5, 1), "b" }, { ymd(2024, 1, 1), "a" }, { ymd(2024, 2, 1), "c" } }));
    EXPECT_EQ(column(model, 1), (QStringList { "b", "a", "c" }));
    ASSERT_NE(WorkDb()->tableDef(t->name()), nullptr);
    EXPECT_FALSE(WorkDb()->tableDef(t->name())->index(t->indexName("FeriadoDesc")));
    // The column remembers that its next click is descending, and the index comes back.
    model.sortByColumn(1);
    EXPECT_EQ(column(model, 1), (QStringList { "c", "b", "a" }));
    model.sortByColumn(1);
    EXPECT_EQ(column(model, 1), (QStringList { "a", "b", "c" }));
}

TEST_F(WorkTables, BlockReadsInAnyOrderGiveTheRowsOfTheDisplayOrder)
{
    auto t = WorkTable::create({ typed("N", db::FieldType::Long), text("T", 10) });
    ASSERT_TRUE(t);
    {
        WorkTable::Refill r(*t);
        for (int i = 0; i < 1500; ++i)
            r.append(QList<Variant> { Variant::longValue(i), QString::number(i) });
        ASSERT_TRUE(r.commit());
    }
    // Rows a panel wrote through a cursor: without a line, on a line already taken, and gone.
    {
        auto c = t->openCursor();
        ASSERT_TRUE(c);
        for (const Variant &line : { Variant::null(), Variant::longValue(700), Variant::null(),
                 Variant::longValue(700), Variant::longValue(5000) }) {
            c->addNew();
            // Lines set by hand: Null, 700 twice and 5000, so lines are missing, repeated or out
            // of range.
            c->setValue(WorkLineField, line);
            c->setValue("N", Variant::longValue(-1));
            ASSERT_TRUE(c->update());
        }
        // Removes 40 rows, starting from the first whose key is at least 300.
        ASSERT_TRUE(c->seek(db::TableCursor::Seek::GreaterOrEqual, { Variant::longValue(300) }));
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(c->remove());
            c->moveNext();
        }
        // Writes through a cursor bypass Refill, so the table is told that its rows changed.
        t->notifyChanged();
    }
    db::Database *wdb = t->database();
    QString table;
    db::quoteIdentifier(t->name(), &table);
    std::vector<qint64> expected;
    // The expected display order is by line, with ties broken by bookmark and Null lines first as
    // SQLite orders them; the block reads must match it.
    db::Dynaset order(*wdb,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY [QV SF LINE], %1")
            .arg(db::Database::bookmarkColumn(), table));
    ASSERT_TRUE(order.open());
    for (; !order.eof(); order.moveNext())
        expected.push_back(order.value(0).toInt64());
    const int rows = int(expected.size());
    ASSERT_EQ(rows, 1500 + 5 - 40);

    // Reads of 256 rows go forward, backward, with jumps, and from starts off any block edge or
    // past the end, where 2000 must give none and 1464 exactly one.
    const struct
    {
        const char *name;
        std::vector<int> firsts;
    } patterns[] = {
        { "forward", { 0, 256, 512, 768, 1024, 1280 } },
        { "backward", { 1280, 1024, 768, 512, 256, 0 } },
        { "jump to the end and back", { 1400, 0, 700, 699, 1464 } },
        { "odd starts", { 3, 257, 1, 1000, 999, 1465, 2000 } },
    };
    for (const auto &p : patterns) {
        SCOPED_TRACE(p.name);
        auto fresh = WorkTable::create({ typed("X", db::FieldType::Long) }); // a change elsewhere
        for (int first : p.firsts) {
            std::vector<WorkTable::Row> got;
            ASSERT_TRUE(t->readRows(first, 256, &got));
            // Rows left after first, capped at 256: a first of 1400 gives 65 and a first of 2000
            // gives 0.
            const int want = std::clamp(rows - first, 0, 256);
            ASSERT_EQ(int(got.size()), want) << first;
            for (int i = 0; i < want; ++i)
                ASSERT_EQ(got[size_t(i)].bookmark, expected[size_t(first + i)]) << first + i;
        }
    }
    // A cell written keeps the order; a sort renumbers and the reads follow it.
    WorkTableModel model(t.get());
    // Writing a cell keeps each row where it was, so row 1001 keeps its bookmark.
    EXPECT_TRUE(model.setValue(1000, 1, "cambio"));
    EXPECT_EQ(model.value(1000, 1).toText(), "cambio");
    EXPECT_EQ(model.bookmark(1001), expected[1001]);
    model.sort(0, Qt::DescendingOrder);
    // Each value is at least the next one's; the last row is compared with itself.
    for (int r : { 0, 1, 700, rows - 1 })
        EXPECT_GE(model.value(r, 0).toInt64(), model.value(std::min(r + 1, rows - 1), 0).toInt64());
}
