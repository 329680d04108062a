// The table cursor beside raw prepared statements of the engine on the same data, 100,000
// operation lines with every column filled: a walk by deed key reading two columns (the raw side
// selects those two) and one reading every column, walking and editing every line, removing one
// agent's 8,000 lines that sit behind another agent's, and inserting lines. Both sides find the
// same rows in the same order and write them by the same row id, and leave the table the same
// (checked before each rollback). Both sides run in turns in one process; the medians and the
// median ratio are printed.
#include "bench_raw_engine.h"
#include "bench_run.h"
#include "bench_side_by_side.h"
#include "frame/schema.h"
#include "platform/db/engine.h"
#include "platform/db/table_cursor.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

using bench::rawBind;
using bench::rawValue;

// Each row-count constant below is derived from this one, so all three work loads scale together.
const int Lines = bench::sized(100000, 3000);
// This is integer arithmetic: 100,000 lines give 8,000 lines for agent S-2, and 3,000 lines give
// 240.
const int OtherAgentLines = Lines * 8 / 100;
// This is a fifth of Lines, for example 20,000 new rows when there are 100,000 lines.
const int Inserted = Lines / 5;
const int Rounds = bench::rounds(9);

// The raw side sorts by these six columns, and keyOrder adds the row id. The cursor walks index
// IPERDETA1. The equal sums and table states checked in main are what show the two orders agree.
const QStringList DeedKey { "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis",
    "PCabEsSec" };

// The value of each column of line i (0 based): agent S-1's lines first, then agent S-2's, three
// to a deed.
const QList<QPair<QString, QString>> &lineValues()
{
    // Each entry is an SQL expression in i, the counter of the fill's recursive query. The only
    // placeholder, %1 in MaeAgente, is filled with Lines - OtherAgentLines. With 100,000 lines,
    // rows 0 to 91,999 belong to S-1 and the rest to S-2. Line i = 4 gets PDetNro 2 and PCabEsNro
    // 2, so each deed has three lines.
    static const QList<QPair<QString, QString>> values {
        { "PDetNro", "i % 3 + 1" },
        { "MaeAgente", "CASE WHEN i < %1 THEN 'S-1' ELSE 'S-2' END" },
        { "PCabEsPro", "'A'" },
        { "PCabEsNro", "i / 3 + 1" },
        { "PCabEsAno", "2015 + (i / 3) % 10" },
        { "PCabEsBis", "0" },
        { "PCabEsSec", "0" },
        { "PDetOperaNro", "100 + i % 40" },
        { "PDetOperaDesc", "'Compraventa de inmueble urbano ' || (i % 97)" },
        { "PDetTipo", "1 + i % 5" },
        { "PDetAlic", "15000 + i % 7" },
        { "PDetSujeto", "i % 3" },
        { "PDetProvin", "'BA'" },
        { "PDetFecInst", "'2023-0' || (1 + i % 9) || '-1' || (i % 10)" },
        { "PDetFecVen", "'2024-0' || (1 + i % 9) || '-2' || (i % 9)" },
        { "PDetValFis", "10000000 + i * 37" },
        { "PDetCantAno", "1 + i % 3" },
        { "PDetMasDe", "i % 2" },
        { "PDetBImp", "1000000000 + i * 91" },
        { "PDetImpCalc", "1500000 + i" },
        { "PDetTipExe", "i % 4" },
        { "PDetResNro", "3000 + i" },
        { "PDetResAno", "2020 + i % 5" },
        { "PDetFecRes", "'2022-11-0' || (1 + i % 9)" },
        { "PDetPerDes", "1 + i % 12" },
        { "PDetPerHas", "1 + i % 12" },
        { "PDetObs", "'Observacion ' || i" },
        { "PDetPorExe", "50000 + i % 100" },
        { "PDetLiqNro", "10000 + i" },
        { "PDetLiqAno", "2024" },
        { "PDetPlanNro", "500 + i" },
        { "PDetPlanAno", "2024" },
        { "PDetImpDeu", "250000 + i" },
        { "PDetImpSel", "1500000 + i * 3" },
        { "PDetAnula", "0" },
        { "PDetPercibe", "'S'" },
        { "PDetNoPerc", "i % 2" },
        { "PDetOperaCalc", "'Alicuota 1,5% sobre base imponible ' || i" },
        { "PDetOtorga", "i % 4" },
        { "PDetPartidas", "(i % 3 = 0)" },
    };
    return values;
}

// This is the shared fixture, built once through data(). It holds the temporary folder, the open
// database and PERDETA's definition, whose field order every full row here follows.
struct Data
{
    // This member is declared before db, so the folder exists before the file is opened and is
    // destroyed only after db is closed.
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    // This is a copy of the table definition. walkRaw, newLines and insertRaw take column
    // positions and types from it.
    db::TableDef lines;

    Data()
    {
        db::DbError e;
        // Create mode opens a new file in the temporary folder. schema::ensure then makes the
        // tables, and either failure ends the run with the error text.
        db = db::Database::open(
            dir.filePath("QV_DATA.MDB"), "bench", db::Database::OpenMode::Create, &e);
        if (!db || !schema::ensure(*db, &e))
            bench::fail("cannot make the database: " + e.text);
        lines = *db->tableDef("PERDETA");
        // Every column is filled: a column the table gained needs its values here.
        QStringList columns, values;
        // The two lists stay parallel, so the n-th column name matches the n-th value expression.
        for (const auto &[column, value] : lineValues()) {
            columns << column;
            values << value;
        }
        // This check goes one way only. A table column with no value expression stops the
        // benchmark here, so every column is filled.
        for (const auto &f : lines.fields)
            if (!columns.contains(f.name))
                bench::fail("cannot fill the database: no values for PERDETA." + f.name);
        // The recursive query counts i from 0 up to Lines - 1 and inserts one row per value, for
        // example 3,000 rows for i = 0 to 2999. The first arg fills %1. The two-string arg then
        // fills %2 and %3 with the column names and the expressions, whose own %1 was filled
        // before the join.
        const QString fill
            = QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO PERDETA (%2) SELECT %3 FROM n")
                  .arg(Lines - 1)
                  .arg(columns.join(QStringLiteral(", ")),
                      values.join(QStringLiteral(", ")).arg(Lines - OtherAgentLines));
        // The whole fill runs in one transaction, and any failing step ends the run.
        if (!db->beginTrans(&e) || !db->execute(fill, {}, &e) || !db->commitTrans(&e))
            bench::fail("cannot fill the database: " + e.text);
    }
};

// The fixture is function-static, so the table is built and filled on the first call. main makes
// that call before any timing.
Data &data()
{
    static Data d;
    return d;
}

// Raw statements are prepared on the engine handle of the same Database the cursor uses.
sqlite3_stmt *rawPrepare(const QString &sql)
{
    return bench::rawPrepare(db::engineHandle(*data().db), sql);
}

// The row id is appended so that the three lines sharing a deed key come in a fixed order.
QString keyOrder()
{
    return DeedKey.join(QStringLiteral(", ")) + QStringLiteral(", rowid");
}

// Both sides walk every line in deed-key order and convert the named columns of each: the
// cursor is told which fields the walk reads and finds their places once.
int64_t walkWithCursor(const QStringList &read)
{
    // The cursor is opened on index IPERDETA1.
    db::TableCursor c(*data().db, "PERDETA", "IPERDETA1", true);
    // The fields are named before open, so the cursor is told the columns the walk reads.
    c.selectFields(read);
    c.open();
    // The field handles are resolved once, outside the row loop.
    std::vector<db::TableCursor::Field> fields;
    for (const auto &name : read)
        fields.push_back(c.field(name));
    int64_t sum = 0;
    // Seeking at or after S-1 starts at the first line. Walking to eof then also covers S-2, so
    // every line is read.
    for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-1" }); !c.eof(); c.moveNext())
        for (const auto &f : fields)
            sum += int64_t(c.value(f).kind()) + 1;
    return sum;
}

int64_t walkRaw(const QStringList &read)
{
    // These are the definition's field types, so rawValue converts each column the way the table
    // types it.
    const auto &fields = data().lines.fields;
    std::vector<int> columns;
    for (const auto &name : read)
        columns.push_back(data().lines.fieldIndex(name));
    // The same columns, and no others.
    sqlite3_stmt *s = rawPrepare(QStringLiteral("SELECT %1 FROM PERDETA WHERE MaeAgente >= ? "
                                                "ORDER BY %2")
                                     .arg(read.join(QStringLiteral(", ")), keyOrder()));
    // SQLITE_STATIC is enough here because the text is a literal that outlives the statement.
    sqlite3_bind_text(s, 1, "S-1", -1, SQLITE_STATIC);
    int64_t sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < int(columns.size()); ++c)
            sum += int64_t(rawValue(s, c, fields[columns[size_t(c)]].type).kind()) + 1;
    sqlite3_finalize(s);
    return sum;
}

// The row ids of the lines of the agents from agentFrom on (of that agent alone when asked), in
// the order of the walk by deed key.
std::vector<int64_t> rowsInWalkOrder(const char *agentFrom, bool thatAgentOnly)
{
    // With ">=" and S-1 the query selects every line. With "=" and S-2 it selects only that
    // agent's lines, 8,000 of 100,000.
    sqlite3_stmt *find = rawPrepare(QStringLiteral("SELECT rowid FROM PERDETA WHERE MaeAgente %1 ? "
                                                   "ORDER BY %2")
                                        .arg(thatAgentOnly ? "=" : ">=", keyOrder()));
    // SQLITE_STATIC needs agentFrom to live until finalize. The callers pass literals.
    sqlite3_bind_text(find, 1, agentFrom, -1, SQLITE_STATIC);
    std::vector<int64_t> rows;
    while (sqlite3_step(find) == SQLITE_ROW)
        rows.push_back(sqlite3_column_int64(find, 0));
    sqlite3_finalize(find);
    return rows;
}

// What a side left in the table, taken before its rollback: every row's id, its edited fields
// and its deed number, so that two sides that wrote other rows or other values differ.
QString tableState()
{
    // The row count and row-id total show which rows remain. Each edited or key column is then
    // weighted by the row id modulo a different number, so writing a value to row 6 instead of row
    // 5 changes the total.
    sqlite3_stmt *s = rawPrepare(QStringLiteral(
        "SELECT count(*), total(rowid), total(PDetImpSel * (rowid % 97)), "
        "total(length(PDetObs) * (rowid % 89)), total(PCabEsNro * (rowid % 83)) FROM PERDETA"));
    QStringList state;
    if (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < 5; ++c)
            state << QString::number(sqlite3_column_double(s, c), 'f', 0);
    sqlite3_finalize(s);
    return state.join(QLatin1Char(' '));
}

// Each side's work runs in a transaction rolled back after it; the state it left is kept.
struct Sides
{
    // layer holds the cursor side's final state and raw holds the raw side's.
    QString layer, raw;
};

// This is passed to bench::timed after begin. It records the table state before rolling back, so
// the filled table is restored for the next round. Each round overwrites the string, and checkSame
// compares what the last round left.
std::function<void()> rollbackKeeping(QString *state)
{
    return [state] {
        *state = tableState();
        data().db->rollbackTrans();
    };
}

// This opens the transaction that one timed run works in and that rollbackKeeping undoes.
void begin()
{
    data().db->beginTrans();
}

void checkSame(const char *what, const Sides &sides)
{
    if (sides.layer != sides.raw)
        bench::fail(QStringLiteral("%1: the two sides left the table differently (%2 and %3)")
                        .arg(QLatin1String(what), sides.layer, sides.raw));
}

double editWithCursor(QString *state)
{
    return bench::timed(
        [] {
            // No fields are selected here, so the cursor works on whole rows.
            db::TableCursor c(*data().db, "PERDETA", "IPERDETA1");
            c.open();
            int n = 0;
            for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-1" }); !c.eof(); c.moveNext()) {
                c.edit();
                // The amount 777 + n grows in walk order. Both sides give equal values to equal
                // rows only if they visit the rows in the same order.
                c.setValue("PDetImpSel", Currency::fromRaw(777 + n));
                c.setValue("PDetObs", QStringLiteral("Revisada %1").arg(n++));
                if (!c.update())
                    bench::fail("the cursor could not edit a line");
            }
            // n must equal Lines, which shows the walk from S-1 reached every line of both agents.
            if (n != Lines)
                bench::fail("the cursor did not edit every line");
        },
        begin, rollbackKeeping(state));
}

// The raw side finds the lines by the index too, then writes each by its row id, in that order.
double editRaw(QString *state)
{
    return bench::timed(
        [] {
            // The row ids are looked up inside the timed work, so the raw side's time includes
            // finding the lines.
            const std::vector<int64_t> rows = rowsInWalkOrder("S-1", false);
            sqlite3_stmt *s = rawPrepare(
                QStringLiteral("UPDATE PERDETA SET PDetImpSel = ?, PDetObs = ? WHERE rowid = ?"));
            int n = 0;
            for (const int64_t row : rows) {
                // Resetting reuses one prepared statement. All three parameters are bound again on
                // each row.
                sqlite3_reset(s);
                // rawBind is given the field types, so the values are stored the way the cursor
                // stores them.
                rawBind(s, 1, Currency::fromRaw(777 + n), db::FieldType::Currency);
                rawBind(s, 2, QStringLiteral("Revisada %1").arg(n++), db::FieldType::Text);
                sqlite3_bind_int64(s, 3, row);
                if (sqlite3_step(s) != SQLITE_DONE)
                    bench::fail("the raw side could not edit a line");
            }
            sqlite3_finalize(s);
            if (n != Lines)
                bench::fail("the raw side did not edit every line");
        },
        begin, rollbackKeeping(state));
}

double removeWithCursor(QString *state)
{
    return bench::timed(
        [] {
            db::TableCursor c(*data().db, "PERDETA", "IPERDETA1");
            c.open();
            int n = 0;
            // S-2's lines sort after all of S-1's, so the seek passes over the 92,000 S-1 lines.
            c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-2" });
            // The loop stops at the first key that is not S-2, and n counts the lines removed.
            for (; !c.eof() && c.currentKeyEquals({ "S-2" }); c.moveNext(), ++n)
                if (!c.remove())
                    bench::fail("the cursor could not remove a line");
            if (n != OtherAgentLines)
                bench::fail("the cursor did not remove the agent's lines");
        },
        begin, rollbackKeeping(state));
}

double removeRaw(QString *state)
{
    return bench::timed(
        [] {
            // "=" restricts the rows to S-2, in the same deed-key order the cursor walks.
            const std::vector<int64_t> rows = rowsInWalkOrder("S-2", true);
            sqlite3_stmt *del = rawPrepare(QStringLiteral("DELETE FROM PERDETA WHERE rowid = ?"));
            for (const int64_t row : rows) {
                sqlite3_reset(del);
                sqlite3_bind_int64(del, 1, row);
                if (sqlite3_step(del) != SQLITE_DONE)
                    bench::fail("the raw side could not remove a line");
            }
            sqlite3_finalize(del);
            // The number of rows found must equal the number of S-2 lines.
            if (rows.size() != size_t(OtherAgentLines))
                bench::fail("the raw side did not remove the agent's lines");
        },
        begin, rollbackKeeping(state));
}

// New lines of agent S-9 with every column given, the same values on both sides.
std::vector<std::vector<Variant>> newLines()
{
    // The rows are built once in main, outside every timing, so both insert sides get identical
    // values.
    std::vector<std::vector<Variant>> rows;
    Data &d = data();
    db::TableCursor c(*d.db, "PERDETA", "IPERDETA", true);
    c.open();
    std::vector<Variant> model;
    // The model copies the value of every field of the row the cursor holds after open, in
    // definition order.
    for (const auto &f : d.lines.fields)
        model.push_back(c.value(f.name));
    // The positions come from the definition, so they match the order that both insert sides use.
    const int nro = d.lines.fieldIndex("PCabEsNro");
    const int agent = d.lines.fieldIndex("MaeAgente");
    const int obs = d.lines.fieldIndex("PDetObs");
    for (int i = 0; i < Inserted; ++i) {
        std::vector<Variant> r = model;
        r[size_t(agent)] = Variant("S-9");
        // Deed numbers 1 to Inserted, together with agent S-9, give each new row its own key.
        r[size_t(nro)] = Variant::longValue(i + 1);
        r[size_t(obs)] = Variant(QStringLiteral("Nueva %1").arg(i));
        rows.push_back(r);
    }
    return rows;
}

double insertWithCursor(const std::vector<std::vector<Variant>> &rows, QString *state)
{
    return bench::timed(
        [&] {
            // Fields are walked in definition order, so r[i] is the value for fields[i].
            const auto &names = data().lines.fields;
            db::TableCursor c(*data().db, "PERDETA", "IPERDETA");
            c.open();
            std::vector<db::TableCursor::Field> fields;
            // The handles are resolved once, before the insert loop.
            for (const auto &f : names)
                fields.push_back(c.field(f.name));
            for (const auto &r : rows) {
                c.addNew();
                for (size_t i = 0; i < fields.size(); ++i)
                    c.setValue(fields[i], r[i]);
                if (!c.update())
                    bench::fail("the cursor could not insert a line");
            }
        },
        begin, rollbackKeeping(state));
}

double insertRaw(const std::vector<std::vector<Variant>> &rows, QString *state)
{
    return bench::timed(
        [&] {
            // There is one column and one placeholder per field, in definition order, matching the
            // layout of the rows.
            const auto &fields = data().lines.fields;
            QStringList cols, marks;
            for (const auto &f : fields) {
                cols << f.name;
                marks << QStringLiteral("?");
            }
            sqlite3_stmt *s = rawPrepare(
                QStringLiteral("INSERT INTO PERDETA (%1) VALUES (%2)")
                    .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            for (const auto &r : rows) {
                sqlite3_reset(s);
                // SQLite parameters are numbered from 1, so row value i goes to parameter i + 1.
                for (int i = 0; i < fields.size(); ++i)
                    rawBind(s, i + 1, r[size_t(i)], fields[i].type);
                if (sqlite3_step(s) != SQLITE_DONE)
                    bench::fail("the raw side could not insert a line");
            }
            sqlite3_finalize(s);
        },
        begin, rollbackKeeping(state));
}

} // namespace

int main()
{
    // This builds and fills the table before any measurement.
    data();
    std::printf("%d operation lines, %d columns each, every column filled\n", Lines,
        int(data().lines.fields.size()));
    bench::header("cursor", "raw engine");
    const QStringList two { "PDetImpSel", "PCabEsNro" };
    QStringList every;
    for (const auto &f : data().lines.fields)
        every << f.name;
    // Each column list is checked once and then timed.
    for (const auto &read : { two, every }) {
        const int64_t cursorSum = walkWithCursor(read), rawSum = walkRaw(read);
        // The sums must be equal and at least Lines times the number of columns read, which shows
        // both sides read every value.
        if (cursorSum != rawSum || cursorSum < int64_t(Lines) * read.size())
            bench::fail("the two walks read different values");
        bench::sideBySide(
            read.size() == 2 ? "walk by deed key, two columns (raw: a two-column select)"
                             : "walk by deed key, every column read",
            Rounds, [&] { return bench::timed([&] { walkWithCursor(read); }); },
            [&] { return bench::timed([&] { walkRaw(read); }); }, read.size() == 2 ? 1.5 : 1.3);
    }
    Sides edited;
    bench::sideBySide(
        "walk and edit every line (raw: update by row id)", Rounds,
        [&] { return editWithCursor(&edited.layer); }, [&] { return editRaw(&edited.raw); }, 3.0);
    checkSame("edit", edited);
    Sides removed;
    // The title is kept as a UTF-8 byte array so its constData stays valid while sideBySide runs.
    const QByteArray removeTitle = QStringLiteral("remove one agent's %1 lines behind another's")
                                       .arg(bench::count(OtherAgentLines))
                                       .toUtf8();
    bench::sideBySide(
        removeTitle.constData(), Rounds, [&] { return removeWithCursor(&removed.layer); },
        [&] { return removeRaw(&removed.raw); }, 3.0);
    checkSame("remove", removed);
    // The new rows are built after the remove rounds, whose rollbacks left the table as filled.
    const auto rows = newLines();
    Sides inserted;
    const QByteArray insertTitle
        = QStringLiteral("insert %1 lines in one transaction").arg(bench::count(Inserted)).toUtf8();
    bench::sideBySide(
        insertTitle.constData(), Rounds, [&] { return insertWithCursor(rows, &inserted.layer); },
        [&] { return insertRaw(rows, &inserted.raw); }, 1.2);
    checkSame("insert", inserted);
    return 0;
}
