// The start-up upgrade: brings the schema of the application's database to this version's level
// and writes this version's row of SISTEMA.
#pragma once

#include "platform/db/database.h"
#include "platform/values/date.h"

namespace PINICIO_MOD {

// Runs on every start, before the main panel shows the version. Schema changes happen in one
// transaction; a refused change leaves the file as it was and is handed back. The version row
// 5 is inserted only when missing (an existing row keeps its first date).
bool UpgradeDatabase(db::Database &database, db::DbError *error = nullptr);

// The module's insert status of the last run: 1 and "Ya existe el registro" when row 5 existed.
int lastDuplicate();
QString lastMessage();

inline constexpr int VersionRow = 5;
inline const QString VersionText = QStringLiteral("1.4");
inline const QString VersionDescription = QStringLiteral("Aplicativo KOLVA - Versión 1.4");

} // namespace PINICIO_MOD
