// AppDb: the application's database, opened once at start and shared by every panel and
// procedure. Start-up owns it; everyone else borrows it.
#pragma once

#include "platform/db/database.h"

db::Database *AppDb();
// The error of a procedure that finds no database open.
db::DbError noAppDbError();
// Not owned. Start-up sets it after opening and clears it before closing.
void setAppDb(db::Database *database);
