// Texts in failure messages as the clerk reads them: left alone, a failed comparison prints a
// QString as the bytes of each of its characters and a file's contents as a list of bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The program's files are written in a single-byte code page: read as Latin-1.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    PrintTo(QString::fromLatin1(bytes), os);
}
