// Deletes one parcel line of a deed (the parcels panel's delete).
#pragma once

#include "operations/deed_key.h"
#include "runtime/data/record_access.h"

namespace PELIMINALINEAINMUE_MOD {

// A line that is not stored changes nothing and is no failure (status.notFound). A failure is
// shown and false comes back. True when the line was deleted.
bool Execute(const operations::DeedKey &deed, qint16 PPadNro, qint16 PPadLin,
    record_access::WriteStatus *status = nullptr);

// The same inside the caller's transaction, nothing shown; a line that is gone gives notFound.
record_access::WriteStatus removeOn(
    db::Database &database, const operations::DeedKey &deed, qint16 PPadNro, qint16 PPadLin);

} // namespace PELIMINALINEAINMUE_MOD
