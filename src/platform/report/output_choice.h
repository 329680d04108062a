// Where a report's file goes and which printer prints it: asked of the user through the file and
// print dialogs, or answered by a test through the hooks, so that no test opens a modal dialog.
#pragma once

#include <QString>
#include <functional>

class QPrinter;

namespace report {

// Gives the file to write (suggested name in, chosen path out); an empty path means cancelled.
using FileChooser = std::function<QString(const QString &suggestedPath)>;
// Lets the user set up the printer; false means cancelled.
using PrinterChooser = std::function<bool(QPrinter &printer)>;

// An empty function puts the dialog back.
void setFileChooser(FileChooser chooser);
void setPrinterChooser(PrinterChooser chooser);

QString chooseFile(const QString &suggestedPath);
bool choosePrinter(QPrinter &printer);

// The suggested file for a document: its name made safe for a file name, in the documents folder,
// or the home folder when there is none.
QString suggestedPdfPath(const QString &documentName);

} // namespace report
