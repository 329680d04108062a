// One million amounts through NumToText and FormatPicture, as a report or a presentation file
// writes them; items_per_second gives the time of one value (the goal is under a microsecond).
#include "bench_run.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/settings/regional.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

const size_t ValueCount = size_t(bench::sized(1000000, 10000));

const std::vector<Variant> &amounts()
{
    static const std::vector<Variant> values = [] {
        std::mt19937_64 rng(20160507);
        std::uniform_int_distribution<int64_t> cents(-10000000, 1000000000);
        std::vector<Variant> v;
        v.reserve(ValueCount);
        for (size_t i = 0; i < ValueCount; ++i) {
            const int64_t c = cents(rng);
            // Half doubles as the panels hold them, half Currency as the tables do.
            if (i % 2)
                v.emplace_back(double(c) / 100.0 + 0.005);
            else
                v.emplace_back(Currency::fromRaw(c * 100 + 50));
        }
        return v;
    }();
    return values;
}

void run(benchmark::State &state, bool fixedWidth)
{
    const auto &values = amounts();
    regional::ScopedSeparators comma({ QLatin1Char(','), QLatin1Char('.') });
    const QString picture = QStringLiteral("######0.00;-#####0.00");
    for (auto _ : state) {
        size_t total = 0;
        for (const Variant &v : values) {
            const QString s = fixedWidth ? qv_stdfu_mod::NumToText(v, 15, 2)
                                         : qv_stdfu_mod::FormatPicture(v, picture);
            total += size_t(s.size());
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}

void BM_NumToText(benchmark::State &state)
{
    run(state, true);
}

void BM_FormatPicture(benchmark::State &state)
{
    run(state, false);
}

} // namespace

BENCHMARK(BM_NumToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatPicture)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runRegistered(argc, argv) ? 0 : 1;
}
