// Proposes the roll number of a new taxpayer: the highest positive PadronNro plus one.
#pragma once

#include "platform/db/database.h"

namespace PTRAEULTPADRON_MOD {

// PadronNro receives the number for a new taxpayer (1 when the roll holds no positive number).
void Execute(qint16 &PadronNro);

// The same on a given connection, for callers that already hold its write lock.
qint16 nextNumber(db::Database &database, db::DbError *error = nullptr);

} // namespace PTRAEULTPADRON_MOD
