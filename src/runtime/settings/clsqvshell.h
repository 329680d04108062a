// Opens documents, folders and addresses with the desktop's programs, and runs a program while
// the caller waits. Each user makes its own instance; nothing is kept between calls.
#pragma once

#include <QString>
#include <QStringList>

class clsQVShell
{
public:
    // Shows the folder in the desktop's file manager; 0.
    int QVExploreFolder(const QString &folderName);
    // Opens a file that exists, or an http(s) address as it stands; 0 when handed over, -1 when
    // the file does not exist or nothing could open it.
    int QVOpenDoc(const QString &fileName);
    // isModal reading as a number other than 0: runs fileName with the arguments and waits
    // (QVShellModal), giving back its result. Otherwise opens fileName (a document or an address
    // such as "mailto:") without waiting and gives 0.
    int QVShellApp(const QString &fileName, const QString &isModal,
        const QStringList &arguments = QStringList());
    // There is no print verb on this desktop: the document is opened in its program, from which
    // the user prints; 0.
    int QVPrintDoc(const QString &fileName);
    // Runs the program with its arguments (never through a command interpreter) and returns
    // when it has ended: 0, or the system's error number at once when it cannot be started.
    int QVShellModal(const QString &program, const QStringList &arguments = QStringList());
};
