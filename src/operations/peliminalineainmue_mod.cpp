#include "operations/peliminalineainmue_mod.h"

#include "operations/parcel_rows.h"

namespace PELIMINALINEAINMUE_MOD {

bool Execute(const operations::DeedKey &deed, qint16 PPadNro, qint16 PPadLin,
    record_access::WriteStatus *status)
{
    using namespace parcel_rows;
    bool missing = false;
    const auto st = inTransaction([&](db::Database &dbase) {
        record_access::WriteStatus s;
        db::TableCursor lines(dbase, Lines, LineIndex);
        if (!lines.open(&s.error))
            return s;
        s = record_access::deleteRow(lines, lineKey(PPadNro, deed, PPadLin));
        // A line that is gone is left as it is, without a message.
        missing = s.notFound && !s.error;
        if (missing)
            s.notFound = false;
        return s;
    });
    if (status) {
        *status = st;
        status->notFound = missing;
    }
    return st.ok() && !missing;
}

} // namespace PELIMINALINEAINMUE_MOD
