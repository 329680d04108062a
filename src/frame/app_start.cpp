#include "frame/app_start.h"

#include "platform/shell/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace app_start {

namespace {

// A folder of section QVFiles, ending with "/"; the program folder when the key is missing.
QString folderSetting(const shell::IniFile &ini, const char *key, const QString &fallback)
{
    QString v = ini.value(QStringLiteral("QVFiles"), QLatin1String(key)).value_or(fallback);
    if (!v.endsWith(QLatin1Char('/')))
        v += QLatin1Char('/');
    return v;
}

} // namespace

QString findSettingsFile(const QString &programPath)
{
    const QFileInfo program(programPath);
    return shell::findFileAnyCase(program.absolutePath() + QLatin1Char('/'),
                                  program.completeBaseName() + QStringLiteral(".INI"));
}

Settings readSettings(const QString &programPath)
{
    Settings s;
    const QString programDir = QFileInfo(programPath).absolutePath();
    s.dataPath = programDir + QLatin1Char('/');
    s.graphPath = s.dataPath;
    s.iniPath = findSettingsFile(programPath);
    if (s.iniPath.isEmpty())
        return s;
    const auto ini = shell::IniFile::load(s.iniPath);
    if (!ini)
        return s;
    s.dataPath = folderSetting(*ini, "DataPath", programDir);
    s.graphPath = folderSetting(*ini, "GraphPath", programDir);
    s.dbPassword = ini->value(QStringLiteral("QVFiles"), QStringLiteral("DbPassword")).value_or(QString());
    return s;
}

std::unique_ptr<db::Database> openAppDatabase(const Settings &settings, QString *message)
{
    const QString file = settings.dataPath + QStringLiteral("QV_DATA.MDB");
    if (settings.dbPassword.isEmpty()) {
        *message = settings.iniPath.isEmpty()
            ? QStringLiteral("No se encontró el archivo de configuración del programa, que "
                             "guarda la contraseña de la base de datos %1.")
                  .arg(file)
            : QStringLiteral("El archivo de configuración %1 no tiene la contraseña de la base "
                             "de datos (clave DbPassword de la sección QVFiles).")
                  .arg(settings.iniPath);
        return nullptr;
    }
    const bool exists = QFileInfo::exists(file);
    if (!exists && !QDir().mkpath(settings.dataPath)) {
        *message = QStringLiteral("No se puede crear la carpeta de datos %1.").arg(settings.dataPath);
        return nullptr;
    }
    db::DbError e;
    auto d = db::Database::open(file, settings.dbPassword,
                                exists ? db::Database::OpenMode::ReadWrite
                                       : db::Database::OpenMode::Create,
                                &e);
    if (!d) {
        switch (e.number) {
        case db::ErrNotValidPassword:
            *message = QStringLiteral("No se puede abrir la base de datos %1: la contraseña de "
                                      "esta instalación no corresponde, o el archivo está dañado "
                                      "o no es una base de datos del programa.")
                           .arg(file);
            break;
        case db::ErrLocked:
            *message = QStringLiteral("No se puede abrir la base de datos %1: está bloqueada "
                                      "por otro programa.")
                           .arg(file);
            break;
        default:
            *message = QStringLiteral("No se puede abrir la base de datos %1.\n%2").arg(file, e.text);
        }
        return nullptr;
    }
    return d;
}

} // namespace app_start
