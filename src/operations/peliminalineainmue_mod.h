// Deletes one parcel line of a deed (the parcels panel's delete).
#pragma once

#include "operations/deed_key.h"
#include "runtime/data/record_access.h"

namespace PELIMINALINEAINMUE_MOD {

// Inside the caller's transaction, nothing shown; a line that is gone gives notFound.
record_access::WriteStatus removeOn(
    db::Database &database, const operations::DeedKey &deed, qint16 PPadNro, qint16 PPadLin);

} // namespace PELIMINALINEAINMUE_MOD
