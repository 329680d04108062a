// Deletes every parcel set of a deed with all its lines (the parcels panel's cancel).
#pragma once

#include "operations/deed_key.h"
#include "runtime/record_access.h"

namespace PELIMINAINMUE_MOD {

// All in one transaction; a deed without parcels changes nothing. A failure is shown, nothing
// is deleted and false comes back.
bool Execute(const operations::DeedKey &deed, record_access::WriteStatus *status = nullptr);

} // namespace PELIMINAINMUE_MOD
