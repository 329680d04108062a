// Matches a form's fonts to the character set of the system's code page. Qt's fonts carry
// Unicode text in any script, so only the code-page to character-set table remains of use.
#pragma once

#include <QtGlobal>

class QWidget;

namespace QV_WINF {

// The font character set of a Windows code page (0 for 1252 and any page not in the table).
qint32 CharsetOfCodePage(int codePage);
// The program's texts are Windows-1252: its character set.
qint32 SystemCharset();
void ApplySystemCharset(QWidget *form);

} // namespace QV_WINF
