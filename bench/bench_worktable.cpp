// Refilling a grid's work table with 50,000 rows (the taxpayer roll: 4 columns; the deed list's
// 27 columns as the widest grid), also after the user sorted a column, sorting by a column, a
// grid's screenful read through the table model, and scrolling through every row of grids of
// 1,000 to 100,000 rows: the cost of a row must not grow with the rows. The reloads from the
// database are in bench_reload.
#include "bench_side_by_side.h"
#include "runtime/qv_stdfu_mod_work.h"
#include "runtime/work_table.h"
#include "runtime/work_table_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Rows = 50000;

db::FieldDef field(const QString &name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.width = width;
    return f;
}

using T = db::FieldType;

// The deed list grid of a declaration.
QList<db::FieldDef> deedColumns()
{
    return { field("MaeAgente", T::Text, 10), field("PCabEsPro", T::Text, 1),
        field("PCabEsNro", T::Long), field("PCabEsAno", T::Integer), field("PCabEsBis", T::Integer),
        field("PCabEsSec", T::Integer), field("PCabFecha", T::Date),
        field("PCabPadNro", T::Integer), field("PCabCantOper", T::Integer),
        field("PCabTotalSel", T::Currency), field("PCabPadNom", T::Text, 40),
        field("PCabPadCuit", T::Currency), field("PCabNroCons", T::Long),
        field("PCabAnoCons", T::Integer), field("PCabBoleta", T::Long),
        field("PCabBolFPago", T::Date), field("PCabFecGraba", T::Date),
        field("PCabMes", T::Integer), field("PCabAno", T::Integer),
        field("PCabImpreso", T::Integer), field("PCabAnula", T::Text, 1),
        field("DecAno", T::Integer), field("DecMes", T::Integer), field("DecSec", T::Integer),
        field("Constaanu", T::Integer), field("PCabBolNLiq", T::Long),
        field("PCabBolALiq", T::Integer) };
}

// The taxpayer roll grid.
QList<db::FieldDef> rollColumns()
{
    return { field("PadronNro", T::Integer), field("PadronNomCont", T::Text, 40),
        field("PadronCuitCont", T::Currency), field("PadronTipo", T::Integer) };
}

std::vector<std::vector<Variant>> deedRows(int count = Rows)
{
    std::vector<std::vector<Variant>> rows;
    rows.reserve(size_t(count));
    const Date base = *Date::fromYmd(2024, 1, 1);
    auto I = [](int v) { return Variant::integer(int16_t(v)); };
    auto L = [](int v) { return Variant::longValue(v); };
    for (int i = 0; i < count; ++i) {
        const Date day(base.dayNumber() + (i * 7919) % 366);
        rows.push_back({ Variant("S-1234"), Variant("A"), L(i + 1), I(2024), I(0), I(0),
            Variant(day), I(i % 500), I(1 + i % 4), Variant(Currency::fromRaw(1234567 + i * 31)),
            Variant(QStringLiteral("CONTRIBUYENTE NUMERO %1").arg(i * 7 % count)),
            Variant(Currency::fromInt(20000000000LL + i)), L(i), I(2024), L(0), Variant(EmptyDate),
            Variant(day), I(day.month()), I(2024), I(0), Variant("N"), I(2024), I(day.month()),
            I(0), I(0), L(0), I(0) });
    }
    return rows;
}

std::vector<std::vector<Variant>> rollRows()
{
    std::vector<std::vector<Variant>> rows;
    rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i)
        rows.push_back({ Variant::integer(int16_t(i % 32767 + 1)),
            Variant(QStringLiteral("CONTRIBUYENTE %1").arg((i * 7919) % Rows)),
            Variant(Currency::fromInt(20000000000LL + i)), Variant::integer(int16_t(i % 3)) });
    return rows;
}

bool refill(WorkTable &t, const std::vector<std::vector<Variant>> &rows)
{
    WorkTable::Refill r(t);
    for (const auto &row : rows)
        if (!r.append(row.data(), int(row.size())))
            return false;
    return r.commit();
}

struct Fixture
{
    std::unique_ptr<WorkTable> deeds = WorkTable::create(deedColumns());
    std::unique_ptr<WorkTable> roll = WorkTable::create(rollColumns());
    std::vector<std::vector<Variant>> deedData = deedRows();
    std::vector<std::vector<Variant>> rollData = rollRows();
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_RefillDeedList(benchmark::State &state)
{
    for (auto _ : state)
        if (!refill(*fixture().deeds, fixture().deedData))
            state.SkipWithError("refill failed");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RefillDeedList)->Unit(benchmark::kMillisecond);

void BM_RefillTaxpayerRoll(benchmark::State &state)
{
    for (auto _ : state)
        if (!refill(*fixture().roll, fixture().rollData))
            state.SkipWithError("refill failed");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RefillTaxpayerRoll)->Unit(benchmark::kMillisecond);

// F5 after a click on the name header: the refill also clears the sort.
void BM_RefillTaxpayerRollAfterSort(benchmark::State &state)
{
    WorkTableModel model(fixture().roll.get());
    for (auto _ : state) {
        state.PauseTiming();
        model.sortByColumn(1);
        state.ResumeTiming();
        if (!refill(*fixture().roll, fixture().rollData))
            state.SkipWithError("refill failed");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RefillTaxpayerRollAfterSort)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State &state)
{
    refill(*fixture().roll, fixture().rollData);
    WorkTableModel model(fixture().roll.get());
    for (auto _ : state)
        model.sortByColumn(1);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_FirstScreenOfTheGrid(benchmark::State &state)
{
    refill(*fixture().deeds, fixture().deedData);
    WorkTableModel model(fixture().deeds.get());
    for (auto _ : state) {
        model.reload();
        // A screenful near the end: what a jump to the last row costs.
        for (int r = Rows - 40; r < Rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}
BENCHMARK(BM_FirstScreenOfTheGrid)->Unit(benchmark::kMillisecond);

// Every row of the grid read through the model, block after block, as a scroll to the end does.
double scrollMs(int rows)
{
    auto table = WorkTable::create(deedColumns());
    const auto data = deedRows(rows);
    if (!refill(*table, data))
        std::abort();
    WorkTableModel model(table.get());
    const double ms = bench::timed([&] {
        for (int r = 0; r < model.rowCount(); ++r)
            benchmark::DoNotOptimize(model.value(r, 2));
    });
    if (model.value(rows - 1, 2).toInt64() != rows)
        std::abort();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<double> deeds, roll;
    for (int i = 0; i < 7; ++i) {
        deeds.push_back(bench::timed([] { refill(*fixture().deeds, fixture().deedData); }));
        roll.push_back(bench::timed([] { refill(*fixture().roll, fixture().rollData); }));
    }
    std::printf("refill of %d prepared rows, median: taxpayer roll %.1f ms; deed list, 27 columns, "
                "%.1f ms\n",
        Rows, bench::median(roll), bench::median(deeds));
    // Linear scrolling: the cost of a row at each size beside its cost at 1,000 rows.
    std::vector<double> small;
    for (int i = 0; i < 5; ++i)
        small.push_back(scrollMs(1000) / 1000);
    const double base = bench::median(small);
    for (int rows : { 10000, 50000, 100000 }) {
        std::vector<double> perRow;
        for (int i = 0; i < 3; ++i)
            perRow.push_back(scrollMs(rows) / rows);
        const double r = bench::median(perRow);
        std::printf("scroll through %6d rows: %.2f us a row, %.2f times a row of 1,000\n", rows,
            r * 1000, r / base);
    }
    return 0;
}
