// How the program's file and folder dialogs look: Qt's own dialog (the same on every desktop, in
// the program's language) with the modification dates in the program's locale rather than the
// machine's, which may be English.
#pragma once

class QFileDialog;

namespace file_dialogs {

// Call before the dialog is shown.
void useProgramLook(QFileDialog &dialog);

} // namespace file_dialogs
