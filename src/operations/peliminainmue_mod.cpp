#include "operations/peliminainmue_mod.h"

#include "operations/parcel_rows.h"
#include "runtime/data/app_database.h"

namespace PELIMINAINMUE_MOD {

bool KeysOf(const operations::DeedKey &deed, ParcelKeys &keys)
{
    using namespace parcel_rows;
    keys = {};
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    keys.sets = deedSets(*dbase, deed, &error);
    db::TableCursor lines(*dbase, Lines, LineIndex, true);
    if (!error && lines.open(&error)) {
        for (qint16 set : std::as_const(keys.sets)) {
            record_access::forEachMatching(lines, setKey(set, deed), [&](db::TableCursor &c) {
                keys.lines.append({ set, qint16(c.number("PPadLin")) });
                return true;
            });
            if (lines.readError())
                error = lines.readError();
        }
    }
    dbase->freeLocks();
    return !record_access::reportReadError(error);
}

bool Execute(const operations::DeedKey &deed, record_access::WriteStatus *status)
{
    return Execute(deed, ParcelKeys(), status);
}

bool Execute(
    const operations::DeedKey &deed, const ParcelKeys &kept, record_access::WriteStatus *status)
{
    using namespace parcel_rows;
    const auto st = inTransaction([&](db::Database &dbase) {
        record_access::WriteStatus s;
        const QList<qint16> sets = deedSets(dbase, deed, &s.error);
        if (s.error)
            return s;
        db::TableCursor headers(dbase, Headers, HeaderIndex);
        db::TableCursor lines(dbase, Lines, LineIndex);
        if (!headers.open(&s.error) || !lines.open(&s.error))
            return s;
        for (qint16 set : sets) {
            bool linesLeft = false;
            record_access::forEachMatching(lines, setKey(set, deed), [&](db::TableCursor &c) {
                if (kept.lines.contains({ set, qint16(c.number("PPadLin")) })) {
                    linesLeft = true;
                    return true;
                }
                return c.remove(&s.error);
            });
            if (s.error || lines.lastError()) {
                if (!s.error)
                    s.error = lines.lastError();
                return s;
            }
            // No line is ever left without its header.
            if (linesLeft || kept.sets.contains(set))
                continue;
            if (record_access::find(headers, setKey(set, deed)) && !headers.remove(&s.error))
                return s;
        }
        return s;
    });
    if (status)
        *status = st;
    return st.ok();
}

} // namespace PELIMINAINMUE_MOD
