// What the rest of the program calls to ask for a file, a new file, a folder, a colour, a font or
// a printer, or to copy a file. Results are the return code: 1 completed, 0 cancelled or failed.
#pragma once

#include <QString>

class QFileDialog;

namespace QVCMDDLG_MOD {

// Keeps the current folder as it was before the dialog. An initial folder that does not exist
// (such as a folder of another platform) opens on the documents folder, or on the home folder
// when there is none (CMDDLGS::StartFolder).
int SelectFile(QString &selectedName, const QString &initialFolder, const QString &extension,
    const QString &title, const QString &buttonCaption, int buttonType, int &rc);
int SelectFileDefault(QString &selectedName, const QString &initialFolder, const QString &extension,
    const QString &title, const QString &buttonCaption, int &rc);
int NewFile(QString &selectedName, const QString &initialFolder, const QString &proposedName,
    const QString &extension, const QString &title, int &rc);
int SelectColor(qint32 &selectedColor, qint32 initialColor, int &rc);
int SelectFont(QString &fontName, float &size, QString &style, int &rc);
int SelectPrinter(QString &printerName, int &rc);
int CopyFile(const QString &source, const QString &target, int &rc);

// The folder browser: opens on the initial folder (the current one when empty); a typed name
// that is no folder keeps it open.
int BrowseFolder(
    QString &path, const QString &initialFolder, const QString &title, int *rc = nullptr);
// The browser's answers: message 1 (opened) preselects the folder, 3 (a typed name that is no
// folder) answers 1 to stay open; anything else 0.
int BrowseCallback(QFileDialog *browser, int message, const QString &initialFolder);
qint32 PassAddress(qint32 value);

} // namespace QVCMDDLG_MOD
