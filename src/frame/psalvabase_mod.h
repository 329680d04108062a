// Backup and restore of the application database inside the program: an encrypted, consistent
// copy QV_DATABKP.MDB in a folder the user picks, and the return of such a copy in place of the
// database, after which the program ends.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace PSALVABASE_MOD {

inline const QString BackupName = QStringLiteral("QV_DATABKP.MDB");

// Mode 1 saves a copy into a chosen folder; any other mode restores a chosen copy.
void Execute(int mode);

// Writes the copy of the database into the folder as QV_DATABKP.MDB: under a temporary name
// first, renamed into place once it opens with the password and passes the integrity check, so
// an earlier copy is only replaced by a good one. The temporary files of an earlier save that
// was killed half-way go first. False with a message for the user.
bool SaveCopy(
    db::Database &source, const QString &password, const QString &folder, QString *message);

// Whether the file is a database of this installation: it opens with the password, passes the
// integrity check and holds the program's tables. False with a message for the user.
bool CheckBackup(const QString &file, const QString &password, QString *message);

// Puts the backup in place of the database file: copied beside it under a temporary name,
// checked again, and renamed over it (the old file stays until the new one is in place). The
// database file itself is refused: it is no backup.
// beforeReplace runs just before the rename (it closes the open database). False with a message
// when nothing was replaced.
bool ReplaceDatabase(const QString &backup, const QString &databaseFile, const QString &password,
    const std::function<void()> &beforeReplace, QString *message);

} // namespace PSALVABASE_MOD
