// The program's version as the database records it: the last row of SISTEMA, in key order,
// whose number is above 0.
#pragma once

#include "platform/db/database.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

struct SistemaVersion
{
    Currency version; // 0 when no row is numbered above 0
    Date lastUpdate = EmptyDate; // the empty date when none
};

// False with the error when the table cannot be read.
bool readSistemaVersion(db::Database &database, SistemaVersion *out, db::DbError *error = nullptr);
