// How the program's file and folder dialogs look: Qt's own dialog (the same on every desktop, in
// the program's language) with the modification dates in the program's locale rather than the
// machine's, which may be English, and every column of the file list wide enough for its caption
// and the values it usually shows (a size in bytes, a file's kind, a date); and the folder where
// the clerk's files are looked for and saved first.
#pragma once

class QFileDialog;
class QString;

namespace file_dialogs {

// Call before the dialog is shown.
void useProgramLook(QFileDialog &dialog);

// The documents folder, or the home folder when there is none (a desktop without one, or a name
// the desktop gives that was never made): never the program's folder, where the clerk keeps
// nothing.
QString documentsFolder();
QString documentsFolder(const QString &documents, const QString &home);

} // namespace file_dialogs
