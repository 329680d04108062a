// Windows-1252 text, the code page of the program's import and export files, through the
// platform's converters; nothing here is a code table of our own.
#pragma once

#include <QByteArray>
#include <QString>

namespace windows1252 {

// False when the platform cannot convert Windows-1252; checked once at start.
bool available();
QString decode(const QByteArray &bytes);
// Characters the code page lacks become "?".
QByteArray encode(const QString &text);

} // namespace windows1252
