// Opening and closing a database by handle, for code that keeps its own database apart from
// AppDb. Nothing in the program calls them today.
#pragma once

#include "platform/db/database.h"

#include <memory>

namespace qv_db_mod {

// Does nothing when the handle is already set. Otherwise opens the file (name trimmed), exclusive
// and read-only as asked; the connect text (";PWD=..." and other "key=value" parts separated by
// ";") is used only when it is not empty. False with the error when the file cannot be opened.
bool OpenDb(std::unique_ptr<db::Database> &handle, const QString &fileName, bool exclusive,
    bool readOnly, const QString &connect, db::DbError *error = nullptr);

// Closes the database and clears the handle.
void CloseDb(std::unique_ptr<db::Database> &handle);

} // namespace qv_db_mod
