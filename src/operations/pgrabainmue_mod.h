// Writes on a deed's parcel sets the operation that owns them and their total (the parcels
// panel's save), or marks them confirmed once that operation's line is stored.
#pragma once

#include "operations/deed_key.h"
#include "platform/values/currency.h"
#include "runtime/data/record_access.h"

namespace PGRABAINMUE_MOD {

// Once a line of the code is stored: PPadConfir "S" on every set of the deed when OPERA marks the
// code as carrying parcels (OperaInmue 1). A deed without sets changes nothing. All sets change
// in one transaction; a failure is shown, nothing changes and false comes back.
bool Execute(
    const operations::DeedKey &deed, qint16 OperaNro, record_access::WriteStatus *status = nullptr);

// Inside the caller's transaction: the code and total written on every set of the deed.
bool recordOn(db::Database &database, const operations::DeedKey &deed, qint16 OperaNro,
    Currency PPadTotal, db::DbError *error);

} // namespace PGRABAINMUE_MOD
