// Opening the application's database at start: the settings file beside the program gives the
// data folder and the installation's password; a new data folder gets a new database.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <memory>

namespace app_start {

struct Settings
{
    QString iniPath;     // empty when there is no settings file
    QString dataPath;    // ends with "/"
    QString graphPath;   // ends with "/"
    QString dbPassword;
};

// The settings file named after the program file with the extension ".INI" (any case) in the
// program's folder.
QString findSettingsFile(const QString &programPath);
Settings readSettings(const QString &programPath);

// Opens (or, when the file is missing, creates) DataPath + "QV_DATA.MDB". On failure returns
// nullptr and a message for the user that names the file (never the password).
std::unique_ptr<db::Database> openAppDatabase(const Settings &settings, QString *message);

} // namespace app_start
