// How the program's file and folder dialogs look: Qt's own dialog (the same on every desktop, in
// the program's language) with the modification dates in the program's locale rather than the
// machine's, which may be English, and every column of the file list wide enough for its caption
// and the values it usually shows (a size in bytes, a file's kind, a date).
#pragma once

class QFileDialog;

namespace file_dialogs {

// Call before the dialog is shown.
void useProgramLook(QFileDialog &dialog);

} // namespace file_dialogs
