/*
 * Opens documents, folders and addresses through shell::openUrl and runs programs through
 * shell::runAndWait; each method is a self-contained call and nothing is kept between calls.
 */
#include "runtime/settings/clsqvshell.h"

#include "platform/shell/desktop.h"
#include "platform/shell/process.h"

#include <QFileInfo>

int clsQVShell::QVExploreFolder(const QString &folderName)
{
    shell::openUrl(QUrl::fromLocalFile(QFileInfo(folderName.trimmed()).absoluteFilePath()));
    return 0;
}

int clsQVShell::QVOpenDoc(const QString &fileName)
{
    // Any text starting with "HTTP" in any letter case, so also "https", goes to the desktop as an
    // address, trimmed, with no existence check.
    if (fileName.startsWith(QStringLiteral("HTTP"), Qt::CaseInsensitive))
        return shell::openUrl(QUrl(fileName.trimmed(), QUrl::TolerantMode)) ? 0 : -1;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return -1;
    return shell::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? 0 : -1;
}

int clsQVShell::QVShellApp(
    const QString &fileName, const QString &isModal, const QStringList &arguments)
{
    bool isNumber = false;
    // Only a numeric, non-zero isModal waits: "1" or "-1" run modally, while "0", "" or "True"
    // open without waiting.
    const double mode = isModal.trimmed().toDouble(&isNumber);
    if (isNumber && mode != 0)
        return QVShellModal(fileName, arguments);
    shell::openUrl(shell::urlFor(fileName));
    return 0;
}

int clsQVShell::QVPrintDoc(const QString &fileName)
{
    shell::openUrl(shell::urlFor(fileName));
    return 0;
}

int clsQVShell::QVShellModal(const QString &program, const QStringList &arguments)
{
    const shell::RunResult r = shell::runAndWait(program, arguments);
    // A program that started gives 0, whatever its exit code.
    return r.started ? 0 : r.errorCode;
}
