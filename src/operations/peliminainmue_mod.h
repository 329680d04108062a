// Deletes every parcel set of a deed with its parcel lines.
#pragma once

#include "operations/deed_key.h"
#include "runtime/data/record_access.h"

namespace PELIMINAINMUE_MOD {

// Inside the caller's transaction: each set of the deed goes with its lines numbered above 0; a
// deed without parcels changes nothing.
bool removeOn(db::Database &database, const operations::DeedKey &deed, db::DbError *error);

} // namespace PELIMINAINMUE_MOD
