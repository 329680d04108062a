// Text helpers shared by every layer: the stored texts are padded with blanks, which never count.
#pragma once

#include <QString>

// The text without its trailing blanks (other white space stays).
inline QString trimRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}
