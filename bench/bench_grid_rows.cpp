// The rows a grid keeps in memory: loading 50,000 prepared rows (the taxpayer roll: 4 columns;
// the deed list's 27 columns as the widest grid), sorting by a column, a grid's screenful read
// through the model, and scrolling through every row and sorting grids of 1,000 to 100,000
// rows: the cost of a row must not grow with the rows (beyond the log of a sort). The reloads
// from the database are in bench_reload.
#include "bench_side_by_side.h"
#include "runtime/grids/grid_rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Each loaded grid and each generated data set in the fixture has this many rows.
const int Rows = bench::sized(50000, 2000);

// The width defaults to 0 and is given only for the text columns.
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
    // There are 27 columns, and deedRows supplies its values in exactly this order. Index 2 is
    // PCabEsNro and index 10 is PCabPadNom, the positions that costs reads and sorts.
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
    // Column 1, the name, is the one BM_SortByName sorts.
    return { field("PadronNro", T::Integer), field("PadronNomCont", T::Text, 40),
        field("PadronCuitCont", T::Currency), field("PadronTipo", T::Integer) };
}

// count defaults to Rows. costs passes other sizes, so the name modulus follows the size.
std::vector<std::vector<Variant>> deedRows(int count = Rows)
{
    std::vector<std::vector<Variant>> rows;
    rows.reserve(size_t(count));
    const Date base = *Date::fromYmd(2024, 1, 1);
    auto I = [](int v) { return Variant::integer(int16_t(v)); };
    auto L = [](int v) { return Variant::longValue(v); };
    for (int i = 0; i < count; ++i) {
        // The dates are spread over a year: for i = 1, 7919 % 366 = 233, so the date is 233 days
        // after January 1.
        const Date day(base.dayNumber() + (i * 7919) % 366);
        // The deed number is i + 1, so the last row holds count. The name uses i × 7 % count, so
        // names are out of row order and a sort by name moves rows.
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
    // i % 32767 + 1 keeps the number between 1 and 32767, inside int16_t.
    for (int i = 0; i < Rows; ++i)
        rows.push_back({ Variant::integer(int16_t(i % 32767 + 1)),
            Variant(QStringLiteral("CONTRIBUYENTE %1").arg((i * 7919) % Rows)),
            Variant(Currency::fromInt(20000000000LL + i)), Variant::integer(int16_t(i % 3)) });
    return rows;
}

// Rows are appended until one is refused. endLoad's result decides whether the load counts as
// done.
bool load(GridRows &grid, const std::vector<std::vector<Variant>> &rows)
{
    grid.beginLoad();
    for (const auto &row : rows)
        if (!grid.append(row.data(), int(row.size())))
            break;
    return grid.endLoad();
}

struct Fixture
{
    // The grids and their data are made once, on the first fixture() call, outside the timings.
    GridRows deeds { deedColumns() };
    GridRows roll { rollColumns() };
    std::vector<std::vector<Variant>> deedData = deedRows();
    std::vector<std::vector<Variant>> rollData = rollRows();
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadDeedList(benchmark::State &state)
{
    // Each iteration reloads the same grid with all Rows rows.
    for (auto _ : state)
        if (!load(fixture().deeds, fixture().deedData))
            state.SkipWithError("load failed");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_LoadDeedList)->Unit(benchmark::kMillisecond);

void BM_LoadTaxpayerRoll(benchmark::State &state)
{
    for (auto _ : state)
        if (!load(fixture().roll, fixture().rollData))
            state.SkipWithError("load failed");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_LoadTaxpayerRoll)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State &state)
{
    // The load happens once, before the loop, so only the sort is timed.
    if (!load(fixture().roll, fixture().rollData))
        state.SkipWithError("load failed");
    for (auto _ : state)
        fixture().roll.sortByColumn(1);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_ScreenfulNearTheEnd(benchmark::State &state)
{
    GridRows &grid = fixture().deeds;
    if (!load(grid, fixture().deedData))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        // This reads the last 40 rows, every column, through index and data, as a view showing
        // them would.
        for (int r = Rows - 40; r < Rows; ++r)
            for (int c = 0; c < grid.columnCount(); ++c)
                benchmark::DoNotOptimize(grid.data(grid.index(r, c)));
    }
}
BENCHMARK(BM_ScreenfulNearTheEnd)->Unit(benchmark::kMillisecond);

// Every row of a grid read through the model, as a scroll to the end does, and a sort by name.
struct Costs
{
    double scroll = 0;
    double sort = 0;
};
Costs costs(int rows)
{
    // A new grid is built for each size, so sizes do not share state.
    GridRows grid(deedColumns());
    if (!load(grid, deedRows(rows)))
        bench::fail("load failed");
    Costs c;
    c.scroll = bench::timed([&] {
        for (int r = 0; r < grid.rowCount(); ++r)
            benchmark::DoNotOptimize(grid.value(r, 2));
    });
    // The check runs before the sort reorders the rows. A last value equal to rows shows the load
    // kept every row in order.
    if (grid.value(rows - 1, 2).toInt64() != rows)
        bench::fail("the last row is not the last deed");
    // Column 10 is PCabPadNom, whose scrambled names make the sort move rows.
    c.sort = bench::timed([&] { grid.sortByColumn(10); });
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before the registered benchmarks and the size runs.
    QCoreApplication app(argc, argv);
    if (!bench::runRegistered(argc, argv))
        return 1;
    // The cost of a row at each size beside its cost at the smallest.
    auto median = [](int rows) {
        std::vector<double> scroll, sort;
        for (int i = 0; i < bench::rounds(5); ++i) {
            const Costs c = costs(rows);
            scroll.push_back(c.scroll / rows);
            sort.push_back(c.sort / rows);
        }
        return Costs { bench::median(scroll), bench::median(sort) };
    };
    const int first = bench::sized(1000, 100);
    const Costs base = median(first);
    // Each size's per-row cost is divided by the smallest size's. A ratio near 1 means a row's
    // cost does not grow with the grid, and for the sort it may rise by about the log of the size.
    for (int rows : bench::small() ? QList<int> { 1000 } : QList<int> { 10000, 50000, 100000 }) {
        const Costs c = median(rows);
        std::printf("%6d rows: scroll %.3f us a row (%.2f times a row of %s), sort by name %.3f "
                    "us a row (%.2f times)\n",
            rows, c.scroll * 1000, c.scroll / base.scroll, qPrintable(bench::count(first)),
            c.sort * 1000, c.sort / base.sort);
    }
    return 0;
}
