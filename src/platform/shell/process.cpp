/*
 * Starts a program straight from an argument list, with its output forwarded and its input taken
 * from the null device, and blocks in a local event loop until it ends. runAndWait starts the
 * program and fills a RunResult, and it calls waitForFinished for the waiting step. When the start
 * fails, startErrorCode derives an errno value from the program's path.
 */
#include "platform/shell/process.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace shell {

namespace {

// A name without '/' is looked up on PATH: one that is not found gives ENOENT, a directory or a
// non-executable file gives EACCES, and an executable that still failed to start gives ENOEXEC.
int startErrorCode(const QString &program)
{
    QString path = program;
    if (!program.contains(QLatin1Char('/')))
        path = QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return ENOENT;
    if (!info.isExecutable() || info.isDir())
        return EACCES;
    return ENOEXEC;
}

} // namespace

void waitForFinished(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // errorOccurred also fires for errors that leave the process running, so the loop quits only
    // once it has really stopped.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&process, &loop] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    // It may have ended between the check above and the connections.
    if (process.state() == QProcess::NotRunning)
        return;
    loop.exec();
}

RunResult runAndWait(
    const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    RunResult result;
    if (program.trimmed().isEmpty()) {
        result.errorCode = ENOENT;
        result.errorText = QStringLiteral("No program given");
        return result;
    }
    QProcess process;
    // Forwarded channels send the child's output to this program's own output; the null-device
    // input means the child never waits for typed input.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // -1 waits with no time limit for the start to succeed or fail.
    if (!process.waitForStarted(-1)) {
        result.errorCode = startErrorCode(program);
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    waitForFinished(process);
    // Qt gives a meaningful exit code only for a normal exit, so a caller checks crashed first.
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace shell
