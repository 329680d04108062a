/*
 * Marks a deed's parcel-set headers through parcel_rows::updateDeedHeaders, which applies a setter
 * lambda to each header. recordOn writes the owning code and total inside the caller's
 * transaction. Execute opens its own transaction and sets PPadConfir only when the code's OPERA
 * row carries parcels.
 */
#include "operations/pgrabainmue_mod.h"

#include "operations/parcel_rows.h"

namespace PGRABAINMUE_MOD {

namespace {

qint64 operaInmue(db::Database &dbase, qint16 code, db::DbError *error)
{
    db::TableCursor opera(dbase, QStringLiteral("OPERA"), QStringLiteral("IOPERA"), true);
    if (!opera.open(error))
        return 0;
    // 0 stands for a missing OPERA row and also for a table that would not open, so either way
    // Execute marks nothing.
    return record_access::find(opera, { Variant::integer(code) }) ? opera.number("OperaInmue") : 0;
}

} // namespace

bool recordOn(db::Database &database, const operations::DeedKey &deed, qint16 OperaNro,
    Currency PPadTotal, db::DbError *error)
{
    return parcel_rows::updateDeedHeaders(
        database, deed,
        [&](db::TableCursor &c) {
            return c.setValue("PPadOperaNro", Variant::integer(OperaNro))
                && c.setValue("PPadTotal", PPadTotal);
        },
        error);
}

bool Execute(const operations::DeedKey &deed, qint16 OperaNro, record_access::WriteStatus *status)
{
    const auto st = parcel_rows::inTransaction([&](db::Database &dbase) {
        record_access::WriteStatus s;
        if (operaInmue(dbase, OperaNro, &s.error) == 1) {
            parcel_rows::updateDeedHeaders(
                dbase, deed,
                [](db::TableCursor &c) { return c.setValue("PPadConfir", QStringLiteral("S")); },
                &s.error);
        }
        return s;
    });
    if (status)
        *status = st;
    return st.ok();
}

} // namespace PGRABAINMUE_MOD
