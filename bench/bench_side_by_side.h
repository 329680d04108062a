// Two ways of doing the same work timed in turns in one process: each round runs both sides
// (which one goes first alternates), and the medians and the median of the rounds' ratios are
// printed.
#pragma once

#include "bench_run.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Comparison
{
    double layerMs = 0;
    double rawMs = 0;
    double ratio = 0;
};

// Times one run of work in milliseconds; prepare and finish run outside the timing.
inline double timed(const std::function<void()> &work, const std::function<void()> &prepare = {},
    const std::function<void()> &finish = {})
{
    if (prepare)
        prepare();
    QElapsedTimer t;
    t.start();
    work();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (finish)
        finish();
    return ms;
}

inline Comparison sideBySide(const char *what, int rounds, const std::function<double()> &layer,
    const std::function<double()> &raw, double limit = 0)
{
    std::vector<double> a, b, r;
    for (int i = 0; i < rounds; ++i) {
        double x, y;
        if (i % 2 == 0) {
            x = layer();
            y = raw();
        } else {
            y = raw();
            x = layer();
        }
        a.push_back(x);
        b.push_back(y);
        r.push_back(y > 0 ? x / y : 0);
    }
    Comparison c { median(a), median(b), median(r) };
    std::printf("%-58s %9.1f ms %9.1f ms   ratio %.2f", what, c.layerMs, c.rawMs, c.ratio);
    if (limit > 0)
        std::printf("  (goal %.1f: %s)", limit, verdict(c.ratio <= limit));
    std::printf("\n");
    std::fflush(stdout);
    return c;
}

inline void header(const char *first, const char *second)
{
    std::printf("%-58s %12s %12s\n", "median of alternating rounds", first, second);
}

} // namespace bench
