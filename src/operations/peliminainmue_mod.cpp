#include "operations/peliminainmue_mod.h"

#include "operations/parcel_rows.h"

namespace PELIMINAINMUE_MOD {

bool Execute(const operations::DeedKey &deed, record_access::WriteStatus *status)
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
            // Every line of the set goes with it, so no line is left without its header.
            record_access::forEachMatching(
                lines, setKey(set, deed), [&](db::TableCursor &c) { return c.remove(&s.error); });
            if (s.error || lines.lastError()) {
                if (!s.error)
                    s.error = lines.lastError();
                return s;
            }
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
