/*
 * Removes every parcel set of a deed together with its lines, inside the caller's transaction. The
 * headers are walked in full and matched to the deed. For each match, its lines are deleted
 * through the set's key before the header itself is removed.
 */
#include "operations/peliminainmue_mod.h"

#include "operations/parcel_rows.h"

namespace PELIMINAINMUE_MOD {

bool removeOn(db::Database &database, const operations::DeedKey &deed, db::DbError *error)
{
    using namespace parcel_rows;
    db::TableCursor sets(database, Headers, HeaderIndex);
    db::TableCursor lines(database, Lines, LineIndex);
    if (!sets.open(error) || !lines.open(error))
        return false;
    // The sets' index begins with the set number: every set is looked at.
    for (; !sets.eof(); sets.moveNext()) {
        if (!deed.matches(sets))
            continue;
        bool ok = true;
        record_access::forEachMatching(
            lines, setKey(qint16(sets.number("PPadNro")), deed), [&](db::TableCursor &line) {
                // Lines numbered 0 or below are skipped and stay stored, and a failed delete ends
                // the walk by returning false.
                if (line.number("PPadLin") > 0)
                    ok = line.remove(error);
                return ok;
            });
        if (!ok)
            return false;
        // A read error while walking the lines stops the removal before the header goes.
        if (lines.readError()) {
            *error = lines.readError();
            return false;
        }
        if (!sets.remove(error))
            return false;
    }
    if (sets.readError())
        *error = sets.readError();
    return !sets.readError();
}

} // namespace PELIMINAINMUE_MOD
