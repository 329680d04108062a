// What the three reference imports share: asking for the file and storing what they read in one
// transaction, so a failure leaves the tables as they were.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace reference_import {

// Asks for a text file, starting in the folder of the last one, and imports it; when the user
// gives up shows "Cancela" and returns false.
bool chooseAndImport(const QString &title, const std::function<bool(const QString &)> &import);

// Runs the writes in one transaction on the application database; a failure is shown in the
// database error box, rolled back, and gives false.
bool storeAll(const std::function<bool(db::Database &, db::DbError &)> &writes);

// "1 <one>" or "n <many>": how many rows an import stored, for its closing message.
QString counted(int n, const QString &one, const QString &many);

} // namespace reference_import
