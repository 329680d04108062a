// Starts a program with an argument list (never through a command interpreter) and waits for it
// while the window system stays responsive.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace shell {

struct RunResult
{
    bool started = false;
    // When not started: the system's error number (ENOENT for a missing program, EACCES for one
    // that may not be run, ENOEXEC otherwise).
    int errorCode = 0;
    int exitCode = 0;
    bool crashed = false;
    QString errorText;
};

// Runs the program and returns when it has ended; a program that cannot be started returns at
// once. Its output goes where the program's own output goes; it reads no input.
RunResult runAndWait(
    const QString &program, const QStringList &arguments, const QString &workingFolder = QString());

// Waits for a started process to end, delivering window events meanwhile.
void waitForFinished(QProcess &process);

} // namespace shell
