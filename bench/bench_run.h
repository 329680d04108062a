// How a benchmark program runs: at its full size, or, with KOLVA_BENCH_SMALL set in the
// environment (the test command sets it), once at a small size, so that a benchmark that no longer
// runs is caught; the figures of a small run are not judged. A benchmark that cannot do its work
// (its data not made, a run reporting an error, its two sides disagreeing) ends with exit code 1.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench {

inline bool small()
{
    static const bool s = !qEnvironmentVariableIsEmpty("KOLVA_BENCH_SMALL");
    return s;
}

// The full figure, or the small one in a small run.
inline int sized(int full, int smallRun)
{
    return small() ? smallRun : full;
}

// The rounds of a side-by-side comparison: one in a small run.
inline int rounds(int full)
{
    return sized(full, 1);
}

// "100,000", as the titles write their sizes.
inline QString count(int n)
{
    return QLocale(QLocale::English).toString(n);
}

// Whether a goal was met, as the programs print it; a small run does not judge it.
inline const char *verdict(bool met)
{
    return small() ? "not judged" : met ? "met" : "NOT MET";
}

[[noreturn]] inline void fail(const QString &what)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Runs the registered benchmarks (one iteration each in a small run) and says whether every run
// went without an error; an argument the library does not know is an error too.
inline bool runRegistered(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    static char once[] = "--benchmark_min_time=0";
    if (small())
        args.insert(args.begin() + 1, once);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return false;

    // The library's own display, as its flags choose it, noting the runs that failed.
    class Watching : public benchmark::BenchmarkReporter
    {
    public:
        bool failed = false;
        bool ReportContext(const Context &context) override
        {
            return m_shown->ReportContext(context);
        }
        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &r : runs)
                failed = failed || r.error_occurred;
            m_shown->ReportRuns(runs);
        }
        void Finalize() override { m_shown->Finalize(); }

    private:
        std::unique_ptr<benchmark::BenchmarkReporter> m_shown {
            benchmark::CreateDefaultDisplayReporter()
        };
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return !reporter.failed;
}

} // namespace bench
