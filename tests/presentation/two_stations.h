// Two copies of the program taking numbers for the deeds 1 .. 2 × perStation of one agent at the
// same moment, each on its own connection to the same file, the one the odd deeds, the other
// the even ones.
#pragma once

#include "deeds/deed_store.h"
#include "support/test_database.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

// The numbers given out, sorted. take returns the number stored for the deed, or none.
inline QList<qint32> numbersFromTwoStations(const TestDatabase &tdb, int perStation,
    const std::function<std::optional<qint32>(db::Database &, const deed_store::DeedKey &)> &take)
{
    auto run = [&](int first, QList<qint32> *numbers) {
        auto station = tdb.openSecond();
        station->setBusyTimeout(20000);
        for (int i = first; i < 2 * perStation; i += 2)
            if (const auto n = take(*station, deed_store::deedKey("S-1", 2024, 0, i + 1, "A", 0)))
                numbers->append(*n);
    };
    QList<qint32> a, b;
    std::thread one(run, 0, &a);
    std::thread two(run, 1, &b);
    one.join();
    two.join();
    QList<qint32> all = a + b;
    std::sort(all.begin(), all.end());
    return all;
}
