// One million operations of mixed codes through the stamp-tax field exits, each from a fresh
// panel state, every exit working the whole tax out again from the values on the panel, and the
// save's final computation; beside it the same figures worked out with the bare money
// arithmetic, so the ratio shows what the rules themselves cost. Goal: under 2 µs an operation.
#include "bench_run.h"
#include "operations/stamp_tax.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using operations::OperationEntry;

// One million inputs, or 10,000 in a small run.
const size_t Operations = size_t(bench::sized(1000000, 10000));

// Each kind chooses a code in templateFor and a path in both viaRules and bare. KindCount is both
// the number of kinds and the size of the codes array.
enum Kind { Valuation1, Years7, Years9, Quantity140, Grantors20, Base8, Typed9999, KindCount };

struct Input
{
    Kind kind;
    Currency amount;
    qint16 count;
    Currency exemption;
};

const std::vector<Input> &inputs()
{
    // Built once with a fixed seed, so both sides and every run see the same sequence. About one
    // input in four (pct equal to 0) carries an exemption of 25; the others carry an empty
    // Currency.
    static const std::vector<Input> all = [] {
        std::mt19937_64 rng(20170102);
        std::uniform_int_distribution<int64_t> cents(100, 50000000);
        std::uniform_int_distribution<int> kind(0, KindCount - 1), count(1, 120), pct(0, 3);
        std::vector<Input> v;
        v.reserve(Operations);
        for (size_t i = 0; i < Operations; ++i) {
            const int p = pct(rng);
            v.push_back({ Kind(kind(rng)), Currency::fromRaw(cents(rng) * 100), qint16(count(rng)),
                p == 0 ? Currency::fromInt(25) : Currency() });
        }
        return v;
    }();
    return all;
}

OperationEntry templateFor(Kind k)
{
    // Indexed by Kind, so its order must follow the enum's.
    static const qint16 codes[KindCount] = { 1, 7, 9, 140, 20, 8, 9999 };
    OperationEntry e;
    e.OperaNro = codes[k];
    e.acceptedCode = e.OperaNro;
    e.shownCode = e.OperaNro;
    e.OperaTipo = 1;
    // The same date that bare passes to quantityFactor, so both sides apply the same factor.
    e.PCabFecha = *Date::fromYmd(2015, 6, 1);
    // An exempt subject, so that a typed percentage counts.
    e.PDetSujeto = 2;
    // A typed operation gets no rate, minimum or fixed amount; its percentage is typed in
    // viaRules.
    if (k == Typed9999)
        return e;
    // The rate, minimum and fixed amount match the constants in bare. The checksum in main depends
    // on this.
    e.OperaAlic = *Currency::fromText(QStringLiteral("0.012"));
    e.OperaMinimo = Currency::fromInt(10);
    if (k == Quantity140 || k == Grantors20)
        e.OperaImpFijo = Currency::fromInt(150);
    return e;
}

// The template is copied, so each operation starts from a fresh panel state. The fields are set
// and their exits called in the order a user fills them; then the exemption and apply run, and
// PDetImpSel is the result.
Currency viaRules(const OperationEntry &start, const Input &in)
{
    OperationEntry e = start;
    switch (in.kind) {
    case Valuation1:
    case Years7:
    case Years9:
        e.PDetValFis = in.amount;
        stamp_tax::valuationExit(e);
        e.PDetCantAno = in.count;
        stamp_tax::yearsExit(e);
        break;
    case Quantity140:
        e.PDetCantAno = in.count;
        stamp_tax::yearsExit(e);
        break;
    case Grantors20:
        // Gives 1 to 9 grantors. For example, count 20 gives 3, and bare works out 150 × 3 = 450.
        e.Xotorga = qint16(1 + in.count % 9);
        stamp_tax::grantorsExit(e);
        break;
    case Base8:
        e.PDetBImp = in.amount;
        stamp_tax::baseExit(e);
        break;
    case Typed9999:
        e.Operatipo2 = 1;
        stamp_tax::calculationType9999(e);
        e.PDetBImp = in.amount;
        stamp_tax::baseExit(e);
        e.Pdetalic2 = Currency::fromInt(2);
        stamp_tax::rate9999Exit(e);
        break;
    case KindCount:
        break;
    }
    e.PDetPorExe = in.exemption;
    stamp_tax::exemptionExit(e);
    // The save works it out once more before it asks.
    stamp_tax::apply(e);
    return e.PDetImpSel;
}

// The same figures straight from the arithmetic, with no state, layout or rule selection.
Currency bare(const Input &in)
{
    const Currency rate = *Currency::fromText(QStringLiteral("0.012"));
    const Currency minimum = Currency::fromInt(10);
    auto rated = [&](Currency base) {
        Currency t = base * rate;
        return t < minimum ? minimum : t;
    };
    Currency tax;
    switch (in.kind) {
    case Valuation1:
        // Each kind scales the amount by its own factor before the rate and minimum are applied.
        // Years7 and Years9 also multiply by the year count, or by its blocks.
        tax = rated(stamp_tax::scaled(in.amount, 0.9));
        break;
    case Years7:
        tax = rated(stamp_tax::scaled(in.amount, 0.2) * stamp_tax::yearBlocks(in.count));
        break;
    case Years9:
        tax = rated(stamp_tax::scaled(in.amount, 0.05) * in.count);
        break;
    case Quantity140:
        return stamp_tax::lessExemption(Currency::fromInt(150), in.exemption)
            * stamp_tax::quantityFactor(in.count, *Date::fromYmd(2015, 6, 1));
    case Grantors20:
        tax = Currency::fromInt(150) * (1 + in.count % 9);
        break;
    case Base8:
        tax = rated(in.amount);
        break;
    case Typed9999:
        // No minimum and no exemption for a typed operation.
        return (in.amount * Currency::fromInt(2)).dividedBy(Currency::fromInt(100));
    case KindCount:
        break;
    }
    return stamp_tax::lessExemption(tax, in.exemption);
}

int64_t runRules()
{
    // Built on the first call. main makes that call in the agreement check, outside any timing.
    static std::vector<OperationEntry> templates = [] {
        std::vector<OperationEntry> t;
        for (int k = 0; k < KindCount; ++k)
            t.push_back(templateFor(Kind(k)));
        return t;
    }();
    int64_t total = 0;
    for (const Input &in : inputs())
        total += viaRules(templates[in.kind], in).raw();
    return total;
}

int64_t runBare()
{
    int64_t total = 0;
    for (const Input &in : inputs())
        total += bare(in).raw();
    return total;
}

void BM_StampTaxRules(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runRules());
    // Lets the library print a rate per operation rather than per million.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Operations));
}
BENCHMARK(BM_StampTaxRules)->Unit(benchmark::kMillisecond);

void BM_BareArithmetic(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runBare());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Operations));
}
BENCHMARK(BM_BareArithmetic)->Unit(benchmark::kMillisecond);

// The best of three whole passes, in nanoseconds per operation, taken outside the library's own
// timing.
double bestNsPerOperation(int64_t (*run)())
{
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(run());
        best = std::min(best, double(t.nsecsElapsed()) / double(Operations));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    inputs();
    // The two sides must give the same checksum before anything is timed; if they differ, the
    // program exits with code 1.
    if (runRules() != runBare())
        bench::fail("the rules and the bare arithmetic disagree");
    // An error in any registered run ends the program with exit code 1.
    if (!bench::runRegistered(argc, argv))
        return 1;
    const double rules = bestNsPerOperation(runRules);
    const double plain = bestNsPerOperation(runBare);
    // The 2,000 ns goal is only printed; the program returns 0 whichever verdict is shown.
    std::printf(
        "rules %.0f ns, bare arithmetic %.0f ns an operation, ratio %.2f; goal 2000 ns: %s\n",
        rules, plain, rules / plain, bench::verdict(rules < 2000.0));
    return 0;
}
