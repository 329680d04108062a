// Test data written the way the program writes it: one of the stores the program runs inside its
// own transactions, run in one transaction on the application's database (a failure shown).
#pragma once

#include "operations/parcel_rows.h"

namespace test_data {

inline record_access::WriteStatus inTransaction(
    const std::function<record_access::WriteStatus(db::Database &)> &work)
{
    return parcel_rows::inTransaction(work);
}

// A store that gives false with *error set on a failure.
inline record_access::WriteStatus inTransaction(
    const std::function<bool(db::Database &, db::DbError *)> &work)
{
    return parcel_rows::inTransaction([&work](db::Database &database) {
        record_access::WriteStatus st;
        work(database, &st.error);
        return st;
    });
}

} // namespace test_data
