// Opening the application's database at start: the settings file beside the program gives the
// data folder and the installation's password; a data folder without a database gets a new one.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <memory>

namespace app_start {

struct Settings
{
    QString iniPath; // empty when there is no settings file
    QString dataPath; // ends with "/"
    QString graphPath; // ends with "/"
    QString dbPassword;
};

// The settings file named after the program file with the extension ".INI" (any case) in the
// program's folder.
QString findSettingsFile(const QString &programPath);
Settings readSettings(const QString &programPath);

// Opens DataPath + "QV_DATA.MDB", or makes it with the whole schema when the folder exists and
// the file is missing. A missing folder, an empty file or one that can only be read are refused,
// and nothing is created. On failure returns nullptr and a message for the user that names the
// file (never the password).
std::unique_ptr<db::Database> openAppDatabase(const Settings &settings, QString *message);

} // namespace app_start
