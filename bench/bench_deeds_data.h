// The database of the benchmarks that work on the deeds of one agent (S-1): a new file in a
// temporary folder with the schema made, and the deeds of a declaration written with their
// operation lines, each benchmark adding the fields of its own.
#pragma once

#include "bench_run.h"
#include "frame/schema.h"
#include "platform/db/database.h"
#include "platform/db/table_cursor.h"

#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>

namespace bench {

struct DeedsDatabase
{
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;

    DeedsDatabase()
    {
        db::DbError e;
        db = db::Database::open(
            dir.filePath("QV_DATA.MDB"), "bench", db::Database::OpenMode::Create, &e);
        if (!db || !schema::ensure(*db, &e))
            fail("cannot make the database: " + e.text);
    }
};

// The key of deed number nro of S-1 in 2024: protocol B for every seventh number, A otherwise.
inline void setDeedKey(db::TableCursor &row, int nro)
{
    row.setValue("MaeAgente", "S-1");
    row.setValue("PCabEsPro", nro % 7 == 0 ? "B" : "A");
    row.setValue("PCabEsNro", Variant::longValue(nro));
    row.setValue("PCabEsAno", Variant::integer(2024));
    row.setValue("PCabEsBis", Variant::integer(0));
    row.setValue("PCabEsSec", Variant::integer(0));
}

// Stores the row being added or edited; a row that cannot be stored ends the benchmark.
inline void written(db::TableCursor &row)
{
    db::DbError e;
    if (!row.update(&e))
        fail(QStringLiteral("cannot fill the database: %1: %2").arg(row.definition().name, e.text));
}

// Executes a statement of the fill; one that fails ends the benchmark.
inline void filled(db::Database &database, const QString &sql)
{
    db::DbError e;
    if (!database.execute(sql, {}, &e))
        fail("cannot fill the database: " + e.text);
}

// Opens a cursor of the fill; one that cannot open ends the benchmark.
inline void opened(std::initializer_list<db::TableCursor *> cursors)
{
    for (db::TableCursor *c : cursors) {
        db::DbError e;
        if (!c->open(&e))
            fail("cannot fill the database: " + e.text);
    }
}

// Writes deeds month × 10000 + i (i from 0) in the declaration 2024/month-0, each with lines
// operation lines numbered from 1: the deed's tax 100 + i × 0.0037, a tenth annulled, each
// line's tax 33.3333 + i / 10000, perceived. The callers' own fields of a deed and of a line
// are set just before each row is written.
inline void addDeeds(db::TableCursor &header, db::TableCursor &line, int month, int deeds,
    int lines, const std::function<void(db::TableCursor &header, int i)> &deedFields,
    const std::function<void(db::TableCursor &line, int i, int l)> &lineFields = {})
{
    for (int i = 0; i < deeds; ++i) {
        const int nro = month * 10000 + i;
        header.addNew();
        setDeedKey(header, nro);
        header.setValue("DecAno", Variant::integer(2024));
        header.setValue("DecMes", Variant::integer(int16_t(month)));
        header.setValue("DecSec", Variant::integer(0));
        header.setValue("PCabTotalSel", Currency::fromRaw(1000000 + i * 37));
        header.setValue("PCabAnula", i % 10 == 3 ? "S" : "");
        deedFields(header, i);
        written(header);
        for (int l = 1; l <= lines; ++l) {
            line.addNew();
            line.setValue("PDetNro", Variant::longValue(l));
            setDeedKey(line, nro);
            line.setValue("PDetImpSel", Currency::fromRaw(333333 + i));
            line.setValue("PDetPercibe", "S");
            if (lineFields)
                lineFields(line, i, l);
            written(line);
        }
    }
}

} // namespace bench
