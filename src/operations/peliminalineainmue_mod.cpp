/*
 * Deletes one parcel line by its set, deed and line key inside the caller's transaction. If the
 * open fails, only the error is set.
 */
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

} // namespace PELIMINALINEAINMUE_MOD
