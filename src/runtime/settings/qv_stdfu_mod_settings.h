// The program's ties to its surroundings: folder settings from the settings file beside the
// program, image names resolved against the image folder, waits that keep the window system
// responsive, and a few process and file utilities.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class QIcon;

namespace qv_stdfu_mod {

// The image folder (ending with "/"), set by the start-up from the settings file.
QString GraphPath();
void SetGraphPath(const QString &folder);

// The settings file beside the program in that folder: the program file's name with the
// extension ".INI" in any case; an empty text when there is none.
QString SettingsFilePath(const QString &folder);

// The folder named by the key in section QVFiles of the settings file, ending with "/"; the
// folder itself when the file or the key is missing.
QString ReadPathSetting(const QString &folder, const QString &key);

// The full path of the image file, its name matched without regard to case; relative names are
// looked up under GraphPath. An empty text when there is no such file.
QString ResolveImagePath(const QString &name);
// The program's icon, "Varneo.ico" in the image folder: every window and message box carries it.
QIcon ProgramIcon();
// Sees every lookup: the name asked for and the path found (empty when none). Tests use it to
// find the pictures a panel or printout names and does not get; an empty function removes it.
using ImageLookupObserver = std::function<void(const QString &name, const QString &path)>;
void SetImageLookupObserver(ImageLookupObserver observer);

// Waits at most ms milliseconds, ending as soon as any event has been delivered; callers that
// need the whole time loop.
void SleepMs(int ms);

// Something a caller can wait for while the window system goes on, signalled once by whatever
// the caller waits on (a modal panel closing).
class WaitHandle : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    void signal();
    bool isSignalled() const { return m_signalled; }

signals:
    void signalled();

private:
    bool m_signalled = false;
};

// Return when the handle is signalled (the process has ended), delivering window events
// meanwhile.
void WaitForProcess(WaitHandle &handle);
void WaitForProcess(QProcess &process);

// Runs the program with the arguments (never through a command interpreter) and waits for it;
// false at once when it cannot be started.
bool ShellAndWait(const QString &program, const QStringList &arguments);

// The names of the user and of the machine, at most length characters.
QString NetworkUserName(int length);
QString WorkstationName(int length);

// The whole file read as Windows-1252 text; an empty text for a missing or empty file.
QString ReadTextFile(const QString &name);
// As ReadTextFile, an empty text for a blank name.
QString ReadTextFileIfNamed(const QString &name);
// Writes the text (Windows-1252) into a new file in the folder, or in the temporary folder when
// the folder is blank, and gives its name; an empty text writes nothing and gives "".
QString WriteTextToTempFile(const QString &text, const QString &folder);

} // namespace qv_stdfu_mod
