#include "operations/peliminalineainmue_mod.h"

#include "operations/parcel_rows.h"

namespace PELIMINALINEAINMUE_MOD {

record_access::WriteStatus removeOn(
    db::Database &database, const operations::DeedKey &deed, qint16 PPadNro, qint16 PPadLin)
{
    using namespace parcel_rows;
    record_access::WriteStatus s;
    db::TableCursor lines(database, Lines, LineIndex);
    if (lines.open(&s.error))
        s = record_access::deleteRow(lines, lineKey(PPadNro, deed, PPadLin));
    return s;
}

bool Execute(const operations::DeedKey &deed, qint16 PPadNro, qint16 PPadLin,
    record_access::WriteStatus *status)
{
    bool missing = false;
    const auto st = parcel_rows::inTransaction([&](db::Database &dbase) {
        auto s = removeOn(dbase, deed, PPadNro, PPadLin);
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
