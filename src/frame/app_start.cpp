/*
 * Turns the program's path into settings and an open database. readSettings looks for the INI
 * beside the program and reads the data and graph folders and the password from section QVFiles.
 * openAppDatabase then checks those settings in turn and opens QV_DATA.MDB, or creates it with the
 * schema when only the file is missing. Each failure returns nullptr with a Spanish message naming
 * the file.
 */
#include "frame/app_start.h"

#include "frame/schema.h"
#include "platform/shell/ini_file.h"

#include <QFileInfo>

namespace app_start {

namespace {

// A folder of section QVFiles, ending with "/"; the program folder when the key is missing.
QString folderSetting(const shell::IniFile &ini, const char *key, const QString &fallback)
{
    // Example: DataPath "C:/QV" becomes "C:/QV/"; a missing key gives the program folder plus "/".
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
    // These defaults are kept when there is no INI or it cannot be loaded. Both folders are then
    // the program's and the password stays empty, which openAppDatabase refuses.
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
    s.dbPassword
        = ini->value(QStringLiteral("QVFiles"), QStringLiteral("DbPassword")).value_or(QString());
    return s;
}

std::unique_ptr<db::Database> openAppDatabase(const Settings &settings, QString *message)
{
    const QString file = settings.dataPath + QStringLiteral("QV_DATA.MDB");
    // Checked first, so that without a password nothing is opened or created; the message says
    // whether the INI itself or only the key is missing.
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
    // A folder that is not there is a typo or a drive not mounted: a new database there would
    // hide the real one.
    if (!QFileInfo(settings.dataPath).isDir()) {
        *message = QStringLiteral("No existe la carpeta de datos %1, donde debe estar la base de "
                                  "datos %2. Revise la clave DataPath del archivo de "
                                  "configuración o que la unidad esté disponible.")
                       .arg(settings.dataPath, file);
        return nullptr;
    }
    const QFileInfo info(file);
    const bool exists = info.exists();
    // Here only a zero-byte regular file is refused; any other unusable file goes on to open and
    // fails there.
    if (exists && info.isFile() && info.size() == 0) {
        *message = QStringLiteral("La base de datos %1 está vacía (0 bytes): no es una base de "
                                  "datos del programa. Restaure una copia de resguardo.")
                       .arg(file);
        return nullptr;
    }
    db::DbError e;
    auto d = db::Database::open(file, settings.dbPassword,
        exists ? db::Database::OpenMode::ReadWrite : db::Database::OpenMode::Create, &e);
    if (!exists && (!d || !schema::ensure(*d, &e))) {
        // Half a database would open next time as if it were a good one.
        d.reset();
        db::Database::removeFiles(file);
        *message = QStringLiteral("No se pudo crear la base de datos %1: no se puede escribir en "
                                  "la carpeta de datos (¿disco lleno?).")
                       .arg(file);
        return nullptr;
    }
    if (!d) {
        // Known error numbers get a specific message; any other shows the library's own text.
        switch (e.number) {
        case db::ErrNotValidPassword:
        case db::ErrNotADatabase:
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
        case db::ErrReadOnly:
            *message = QStringLiteral("No se puede abrir la base de datos %1: el archivo es de "
                                      "solo lectura. El programa necesita poder escribir en él.")
                           .arg(file);
            break;
        default:
            *message
                = QStringLiteral("No se puede abrir la base de datos %1.\n%2").arg(file, e.text);
        }
        return nullptr;
    }
    return d;
}

} // namespace app_start
