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

// The text without its leading and trailing blanks (other white space stays).
inline QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char(' '))
        ++first;
    return trimRight(text.mid(first));
}
