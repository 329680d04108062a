// The standard dialogs of the program (files, new file, colour, font, printer), a file copy with
// retry and the calculator. Every operation writes a return code into its last argument (1
// completed, 0 cancelled or failed) and also gives it back.
#pragma once

#include "platform/values/variant.h"

#include <QString>

class QPrinter;

namespace CMDDLGS {

// The printer the program prints on; the printer dialog changes it.
QPrinter &ProgramPrinter();

// The folder a file dialog opens on: the one asked for when it exists; for one that does not
// (the documents folder of a desktop that has none, a folder of another platform) the documents
// folder, or the home folder when there is none either (file_dialogs::documentsFolder); the
// current folder when none is asked.
QString StartFolder(const QString &asked);

// The name filters of the open and save dialogs: the extension's pattern first, then all files.
QStringList FileFilters(const QString &extension);

int QvSelColor(qint32 &selectedColor, qint32 initialColor, int &rc);
// Empty texts take the defaults: the current folder (StartFolder), extension "*", title "File Name:
// ", the proposed name "NONAME.EXT". The button caption and type are not used by the dialog.
int QvSelFile(QString &selectedName, const QString &initialFolder, const QString &extension,
    const QString &title, const QString &buttonCaption, int buttonType, int &rc);
int QvNewFile(QString &selectedName, const QString &initialFolder, const QString &proposedName,
    const QString &extension, const QString &title, int &rc);
int QvSelFont(QString &fontName, float &size, QString &style, int &rc);
Variant QvSelPict(const QString &selected, const QString &extension, const QString &title,
    const QString &buttonCaption, int &rc);
int QvSelPrn(QString &printerName, int &rc);
int QvCopyFile(const QString &source, const QString &target, int &rc);
int QvCalculator(int &rc);

} // namespace CMDDLGS
