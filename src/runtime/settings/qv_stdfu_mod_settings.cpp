/*
 * Settings and environment helpers of the standard functions. The graphics folder, kept in
 * g_graphPath by SetGraphPath, is the base that ResolveImagePath joins relative picture names to,
 * and each lookup is reported to an optional observer; folder settings come from the program's INI
 * file. The file also waits on events, on a WaitHandle or on a process, reads and writes
 * Windows-1252 text files, and gives the user and host names.
 */
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include "platform/delimited/windows1252.h"
#include "platform/shell/ini_file.h"
#include "platform/shell/process.h"
#include "runtime/dialogs/messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <pwd.h>
#include <unistd.h>

namespace qv_stdfu_mod {

namespace {

QString g_graphPath;

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

ImageLookupObserver &imageObserver()
{
    // Function-local, so it is built on first use, whether that is a lookup or
    // SetImageLookupObserver.
    static ImageLookupObserver observer;
    return observer;
}

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().trimmed();
}

} // namespace

QString GraphPath()
{
    return g_graphPath;
}

void SetGraphPath(const QString &folder)
{
    g_graphPath = folder;
}

QString SettingsFilePath(const QString &folder)
{
    return shell::findFileAnyExtensionCase(withSlash(folder), programName(), QStringLiteral("INI"));
}

QString ReadPathSetting(const QString &folder, const QString &key)
{
    const QString dir = withSlash(folder);
    // Without an INI file or key, the folder itself is the answer: folder "/data" with no file
    // gives "/data/".
    QString value = dir;
    const QString file = SettingsFilePath(dir);
    if (!file.isEmpty()) {
        if (const auto ini = shell::IniFile::load(file)) {
            if (const auto v = ini->value(QStringLiteral("QVFiles"), key))
                value = *v;
        }
    }
    // A stored value is cut at its first NUL character before the slash is added.
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    return withSlash(value);
}

QString ResolveImagePath(const QString &name)
{
    QString path = name.trimmed();
    if (path.isEmpty())
        return QString();
    // Names written for the old platform (".\logo.jpg") still find their file.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir::isAbsolutePath(path))
        path = g_graphPath.trimmed() + path;
    path = QDir::cleanPath(path);
    const QFileInfo info(path);
    const QString found = shell::findFileAnyCase(info.path(), info.fileName());
    // The observer gets the name as given and the found path, which is empty when nothing was
    // found.
    if (imageObserver())
        imageObserver()(name, found);
    return found;
}

QIcon ProgramIcon()
{
    // A missing icon file gives an empty path and so a null icon.
    return QIcon(ResolveImagePath(QStringLiteral("Varneo.ico")));
}

void SetImageLookupObserver(ImageLookupObserver observer)
{
    imageObserver() = std::move(observer);
}

void SleepMs(int ms)
{
    // Zero or less handles pending events once, without waiting.
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // The timer bounds the wait; any event delivered before it ends the wait too.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void WaitHandle::signal()
{
    if (m_signalled)
        return;
    m_signalled = true;
    emit signalled();
}

void WaitForProcess(WaitHandle &handle)
{
    // Checked first because a signal emitted before the connection would never reach the loop, and
    // exec would then wait forever.
    if (handle.isSignalled())
        return;
    QEventLoop loop;
    QObject::connect(&handle, &WaitHandle::signalled, &loop, &QEventLoop::quit);
    loop.exec();
}

void WaitForProcess(QProcess &process)
{
    shell::waitForFinished(process);
}

bool ShellAndWait(const QString &program, const QStringList &arguments)
{
    // True when the program started, whatever its exit code.
    return shell::runAndWait(program, arguments).started;
}

QString NetworkUserName(int length)
{
    QString name;
    if (const passwd *pw = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
    // A negative length counts as 0 and gives an empty name; the name is cut to length characters
    // before it is trimmed.
    return name.left(qMax(length, 0)).trimmed();
}

QString WorkstationName(int length)
{
    return QSysInfo::machineHostName().left(qMax(length, 0)).trimmed();
}

QString ReadTextFile(const QString &name)
{
    QFile file(name);
    if (name.isEmpty() || !QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    // The bytes are decoded as Windows-1252; a missing or unreadable file gives an empty text.
    return windows1252::decode(file.readAll());
}

QString ReadTextFileIfNamed(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QString();
    return ReadTextFile(name);
}

QString WriteTextToTempFile(const QString &text, const QString &folder)
{
    if (text.isEmpty())
        return QString();
    const QString dir = folder.trimmed().isEmpty() ? QDir::tempPath() : folder.trimmed();
    // QTemporaryFile replaces XXXXXX with a unique part; auto-remove is off so the file outlives
    // this object and its name can be returned.
    QTemporaryFile file(withSlash(dir) + QStringLiteral("XXXXXX_qv.TMP"));
    file.setAutoRemove(false);
    if (!file.open()) {
        messages::show(QStringLiteral("Error: no se puede abrir un archivo en ") + dir);
        return QString();
    }
    const QByteArray bytes = windows1252::encode(text);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // After a short write or a failed flush, the partial file is deleted and the same message
        // is shown.
        file.remove();
        messages::show(QStringLiteral("Error: no se puede abrir un archivo en ") + dir);
        return QString();
    }
    return file.fileName();
}

} // namespace qv_stdfu_mod
