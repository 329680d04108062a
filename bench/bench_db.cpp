// Inserting 100,000 operation lines in one transaction and walking them by deed key with the
// table cursor, next to the same work done with raw prepared statements on the same data.
#include "frame/schema.h"
#include "platform/db/engine.h"
#include "platform/db/table_cursor.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 100000;
constexpr int LinesPerDeed = 3;

struct Data
{
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    Data()
    {
        db::DbError e;
        db = db::Database::open(dir.filePath("QV_DATA.MDB"), "bench", db::Database::OpenMode::Create, &e);
        schema::ensure(*db, &e);
    }
};

Data &data()
{
    static Data d;
    return d;
}

void insertWithCursor(db::Database &d)
{
    d.execute("DELETE FROM PERDETA");
    db::Transaction t(d);
    t.begin();
    db::TableCursor c(d, "PERDETA", "IPERDETA");
    c.open();
    for (int i = 0; i < Lines; ++i) {
        c.addNew();
        c.setValue("PDetNro", Variant::longValue(i % LinesPerDeed + 1));
        c.setValue("MaeAgente", "S-1");
        c.setValue("PCabEsPro", "A");
        c.setValue("PCabEsNro", Variant::longValue(i / LinesPerDeed + 1));
        c.setValue("PCabEsAno", Variant::integer(2024));
        c.setValue("PCabEsBis", Variant::integer(0));
        c.setValue("PCabEsSec", Variant::integer(0));
        c.setValue("PDetImpSel", Currency::fromRaw(12345 + i));
        c.update();
    }
    t.commit();
}

void BM_InsertLinesWithCursor(benchmark::State &state)
{
    for (auto _ : state)
        insertWithCursor(*data().db);
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_InsertLinesWithCursor)->Unit(benchmark::kMillisecond)->Iterations(1);

int walkWithCursor(db::Database &d)
{
    db::TableCursor c(d, "PERDETA", "IPERDETA1");
    c.open();
    c.seek(db::TableCursor::Seek::GreaterOrEqual, {"S-1"});
    int64_t sum = 0;
    int n = 0;
    for (; !c.eof(); c.moveNext()) {
        sum += c.currency("PDetImpSel").raw() + c.number("PCabEsNro");
        ++n;
    }
    benchmark::DoNotOptimize(sum);
    return n;
}

int walkRaw(db::Database &d)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db::engineHandle(d),
                       "SELECT rowid, * FROM PERDETA WHERE MaeAgente >= ? ORDER BY MaeAgente, "
                       "PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, rowid",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, "S-1", -1, SQLITE_STATIC);
    int64_t sum = 0;
    int n = 0;
    const int cols = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Read every column, as the cursor loads the whole row.
        for (int i = 0; i < cols; ++i) {
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
        }
        sum += sqlite3_column_int64(s, 1);
        ++n;
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(sum);
    return n;
}

void BM_WalkByDeedWithCursor(benchmark::State &state)
{
    for (auto _ : state)
        if (walkWithCursor(*data().db) != Lines)
            state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_WalkByDeedWithCursor)->Unit(benchmark::kMillisecond);

void BM_WalkByDeedRaw(benchmark::State &state)
{
    for (auto _ : state)
        if (walkRaw(*data().db) != Lines)
            state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_WalkByDeedRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    insertWithCursor(*data().db);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio the cursor must keep: within 1.5 times the raw statements.
    auto best = [](int (*walk)(db::Database &)) {
        double bestMs = 1e18;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            walk(*data().db);
            bestMs = std::min(bestMs, double(t.nsecsElapsed()) / 1e6);
        }
        return bestMs;
    };
    const double cursor = best(walkWithCursor);
    const double raw = best(walkRaw);
    std::printf("cursor walk %.1f ms, raw walk %.1f ms, ratio %.2f\n", cursor, raw, cursor / raw);
    return 0;
}
