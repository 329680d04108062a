// Deletes every parcel set of a deed with its parcel lines.
#pragma once

#include "operations/deed_key.h"
#include "runtime/data/record_access.h"

namespace PELIMINAINMUE_MOD {

// In one transaction; a deed without parcels changes nothing. A failure is shown, nothing is
// deleted and false comes back.
bool Execute(const operations::DeedKey &deed, record_access::WriteStatus *status = nullptr);

// The same inside the caller's transaction: each set of the deed goes with its lines numbered
// above 0.
bool removeOn(db::Database &database, const operations::DeedKey &deed, db::DbError *error);

} // namespace PELIMINAINMUE_MOD
