// The table cursor beside raw prepared statements of the engine on the same data, 100,000
// operation lines with every column filled: a walk by deed key reading two columns (the raw side
// selects those two) and one reading every column, walking and editing every line, removing one
// agent's 8,000 lines that sit behind another agent's, and inserting lines. Both sides run in turns
// in one process; the medians and the median ratio are printed.
#include "bench_raw_engine.h"
#include "bench_side_by_side.h"
#include "frame/schema.h"
#include "platform/db/engine.h"
#include "platform/db/table_cursor.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

using bench::rawBind;
using bench::rawValue;

constexpr int Lines = 100000;
constexpr int OtherAgentLines = 8000;
constexpr int Inserted = 20000;
constexpr int Rounds = 9;

const QStringList DeedKey { "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis",
    "PCabEsSec" };

struct Data
{
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    db::TableDef lines;

    Data()
    {
        db::DbError e;
        db = db::Database::open(
            dir.filePath("QV_DATA.MDB"), "bench", db::Database::OpenMode::Create, &e);
        if (!db || !schema::ensure(*db, &e)) {
            std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(e.text));
            std::abort();
        }
        // Lines of agent S-1 first, then agent S-2's, three to a deed, every column filled.
        const QString fill = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO PERDETA SELECT i % 3 + 1, CASE WHEN i < %2 THEN 'S-1' ELSE 'S-2' END, "
            "'A', i / 3 + 1, 2015 + (i / 3) % 10, 0, 0, 100 + i % 40, "
            "'Compraventa de inmueble urbano ' || (i % 97), 1 + i % 5, 15000 + i % 7, i % 3, "
            "'BA', '2023-0' || (1 + i % 9) || '-1' || (i % 10), '2024-0' || (1 + i % 9) || '-2' "
            "|| (i % 9), 10000000 + i * 37, 1 + i % 3, i % 2, 1000000000 + i * 91, 1500000 + i, "
            "i % 4, 3000 + i, 2020 + i % 5, '2022-11-0' || (1 + i % 9), 1 + i % 12, 1 + i % 12, "
            "'Observacion ' || i, 50000 + i % 100, 10000 + i, 2024, 500 + i, 2024, 250000 + i, "
            "1500000 + i * 3, 0, 'S', i % 2, 'Alicuota 1,5% sobre base imponible ' || i, i % 4 "
            "FROM n")
                                 .arg(Lines - 1)
                                 .arg(Lines - OtherAgentLines);
        if (!db->beginTrans(&e) || !db->execute(fill, {}, &e) || !db->commitTrans(&e)) {
            std::fprintf(stderr, "cannot fill the database: %s\n", qPrintable(e.text));
            std::abort();
        }
        lines = *db->tableDef("PERDETA");
    }
};

Data &data()
{
    static Data d;
    return d;
}

sqlite3_stmt *rawPrepare(const QString &sql)
{
    return bench::rawPrepare(db::engineHandle(*data().db), sql);
}

QString keyWhere()
{
    QStringList terms { QStringLiteral("PDetNro = ?") };
    for (const auto &k : DeedKey)
        terms << k + QStringLiteral(" = ?");
    return terms.join(QStringLiteral(" AND "));
}

QString keyOrder()
{
    return DeedKey.join(QStringLiteral(", ")) + QStringLiteral(", rowid");
}

// Both sides walk every line in deed-key order and convert the named columns of each: the
// cursor is told which fields the walk reads and finds their places once.
int64_t walkWithCursor(const QStringList &read)
{
    db::TableCursor c(*data().db, "PERDETA", "IPERDETA1", true);
    c.selectFields(read);
    c.open();
    std::vector<db::TableCursor::Field> fields;
    for (const auto &name : read)
        fields.push_back(c.field(name));
    int64_t sum = 0;
    for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-1" }); !c.eof(); c.moveNext())
        for (const auto &f : fields)
            sum += int64_t(c.value(f).kind());
    return sum;
}

int64_t walkRaw(const QStringList &read)
{
    const auto &fields = data().lines.fields;
    std::vector<int> columns;
    for (const auto &name : read)
        columns.push_back(data().lines.fieldIndex(name));
    // The same columns, and no others.
    sqlite3_stmt *s = rawPrepare(QStringLiteral("SELECT %1 FROM PERDETA WHERE MaeAgente >= ? "
                                                "ORDER BY %2")
                                     .arg(read.join(QStringLiteral(", ")), keyOrder()));
    sqlite3_bind_text(s, 1, "S-1", -1, SQLITE_STATIC);
    int64_t sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < int(columns.size()); ++c)
            sum += int64_t(rawValue(s, c, fields[columns[size_t(c)]].type).kind());
    sqlite3_finalize(s);
    return sum;
}

// The keys of the lines in walk order, gathered before the timing of the raw edits.
std::vector<std::vector<Variant>> keysOf(const QString &agentFrom)
{
    std::vector<std::vector<Variant>> keys;
    db::TableCursor c(*data().db, "PERDETA", "IPERDETA1", true);
    c.open();
    for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { agentFrom }); !c.eof(); c.moveNext()) {
        std::vector<Variant> k { c.value("PDetNro") };
        for (const auto &f : DeedKey)
            k.push_back(c.value(f));
        keys.push_back(k);
    }
    return keys;
}

void bindKey(sqlite3_stmt *s, int first, const std::vector<Variant> &key)
{
    const auto &def = data().lines;
    rawBind(s, first, key[0], db::FieldType::Long);
    for (int i = 0; i < DeedKey.size(); ++i)
        rawBind(s, first + 1 + i, key[size_t(i) + 1], def.field(DeedKey[i])->type);
}

void begin()
{
    data().db->beginTrans();
}

void rollback()
{
    data().db->rollbackTrans();
}

double editWithCursor()
{
    return bench::timed(
        [] {
            db::TableCursor c(*data().db, "PERDETA", "IPERDETA1");
            c.open();
            int n = 0;
            for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-1" }); !c.eof(); c.moveNext()) {
                c.edit();
                c.setValue("PDetImpSel", Currency::fromRaw(777 + n));
                c.setValue("PDetObs", QStringLiteral("Revisada %1").arg(n++));
                c.update();
            }
            if (n != Lines)
                std::abort();
        },
        begin, rollback);
}

double editRaw(const std::vector<std::vector<Variant>> &keys)
{
    return bench::timed(
        [&] {
            sqlite3_stmt *s = rawPrepare(
                QStringLiteral("UPDATE PERDETA SET PDetImpSel = ?, PDetObs = ? WHERE %1")
                    .arg(keyWhere()));
            int n = 0;
            for (const auto &key : keys) {
                sqlite3_reset(s);
                rawBind(s, 1, Currency::fromRaw(777 + n), db::FieldType::Currency);
                rawBind(s, 2, QStringLiteral("Revisada %1").arg(n++), db::FieldType::Text);
                bindKey(s, 3, key);
                if (sqlite3_step(s) != SQLITE_DONE)
                    std::abort();
            }
            sqlite3_finalize(s);
        },
        begin, rollback);
}

double removeWithCursor()
{
    return bench::timed(
        [] {
            db::TableCursor c(*data().db, "PERDETA", "IPERDETA1");
            c.open();
            int n = 0;
            c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-2" });
            for (; !c.eof() && c.currentKeyEquals({ "S-2" }); c.moveNext(), ++n)
                c.remove();
            if (n != OtherAgentLines)
                std::abort();
        },
        begin, rollback);
}

// The raw side finds the agent's lines by the index too, then deletes each by its key.
double removeRaw()
{
    return bench::timed(
        [] {
            sqlite3_stmt *find = rawPrepare(
                QStringLiteral("SELECT PDetNro, %1 FROM PERDETA WHERE MaeAgente = ? ORDER BY %2")
                    .arg(DeedKey.join(QStringLiteral(", ")), keyOrder()));
            sqlite3_stmt *del
                = rawPrepare(QStringLiteral("DELETE FROM PERDETA WHERE %1").arg(keyWhere()));
            sqlite3_bind_text(find, 1, "S-2", -1, SQLITE_STATIC);
            std::vector<std::vector<Variant>> keys;
            const auto &def = data().lines;
            while (sqlite3_step(find) == SQLITE_ROW) {
                std::vector<Variant> k { rawValue(find, 0, db::FieldType::Long) };
                for (int i = 0; i < DeedKey.size(); ++i)
                    k.push_back(rawValue(find, i + 1, def.field(DeedKey[i])->type));
                keys.push_back(std::move(k));
            }
            sqlite3_finalize(find);
            for (const auto &key : keys) {
                sqlite3_reset(del);
                bindKey(del, 1, key);
                if (sqlite3_step(del) != SQLITE_DONE)
                    std::abort();
            }
            sqlite3_finalize(del);
            if (keys.size() != size_t(OtherAgentLines))
                std::abort();
        },
        begin, rollback);
}

// New lines of agent S-9 with every column given, the same values on both sides.
std::vector<std::vector<Variant>> newLines()
{
    std::vector<std::vector<Variant>> rows;
    Data &d = data();
    db::TableCursor c(*d.db, "PERDETA", "IPERDETA", true);
    c.open();
    std::vector<Variant> model;
    for (const auto &f : d.lines.fields)
        model.push_back(c.value(f.name));
    const int nro = d.lines.fieldIndex("PCabEsNro");
    const int agent = d.lines.fieldIndex("MaeAgente");
    const int obs = d.lines.fieldIndex("PDetObs");
    for (int i = 0; i < Inserted; ++i) {
        std::vector<Variant> r = model;
        r[size_t(agent)] = Variant("S-9");
        r[size_t(nro)] = Variant::longValue(i + 1);
        r[size_t(obs)] = Variant(QStringLiteral("Nueva %1").arg(i));
        rows.push_back(r);
    }
    return rows;
}

double insertWithCursor(const std::vector<std::vector<Variant>> &rows)
{
    return bench::timed(
        [&] {
            const auto &names = data().lines.fields;
            db::TableCursor c(*data().db, "PERDETA", "IPERDETA");
            c.open();
            std::vector<db::TableCursor::Field> fields;
            for (const auto &f : names)
                fields.push_back(c.field(f.name));
            for (const auto &r : rows) {
                c.addNew();
                for (size_t i = 0; i < fields.size(); ++i)
                    c.setValue(fields[i], r[i]);
                if (!c.update())
                    std::abort();
            }
        },
        begin, rollback);
}

double insertRaw(const std::vector<std::vector<Variant>> &rows)
{
    return bench::timed(
        [&] {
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
                for (int i = 0; i < fields.size(); ++i)
                    rawBind(s, i + 1, r[size_t(i)], fields[i].type);
                if (sqlite3_step(s) != SQLITE_DONE)
                    std::abort();
            }
            sqlite3_finalize(s);
        },
        begin, rollback);
}

} // namespace

int main()
{
    data();
    std::printf("%d operation lines, %d columns each, every column filled\n", Lines,
        int(data().lines.fields.size()));
    bench::header("cursor", "raw engine");
    const QStringList two { "PDetImpSel", "PCabEsNro" };
    QStringList every;
    for (const auto &f : data().lines.fields)
        every << f.name;
    for (const auto &read : { two, every })
        bench::sideBySide(
            read.size() == 2 ? "walk by deed key, two columns (raw: a two-column select)"
                             : "walk by deed key, every column read",
            Rounds, [&] { return bench::timed([&] { walkWithCursor(read); }); },
            [&] { return bench::timed([&] { walkRaw(read); }); }, read.size() == 2 ? 1.5 : 1.3);
    const auto keys = keysOf("S-1");
    bench::sideBySide(
        "walk and edit every line (raw: update by key)", Rounds, editWithCursor,
        [&] { return editRaw(keys); }, 3.0);
    bench::sideBySide("remove one agent's 8,000 lines behind another's", Rounds, removeWithCursor,
        removeRaw, 3.0);
    const auto rows = newLines();
    bench::sideBySide(
        "insert 20,000 lines in one transaction", Rounds, [&] { return insertWithCursor(rows); },
        [&] { return insertRaw(rows); }, 1.2);
    return 0;
}
