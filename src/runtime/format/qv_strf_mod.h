// Text routines: padding, placeholders, line wrapping, search and
// replace. Positions are counted from 1, as the callers count them; 0 means "not found".
#pragma once

#include "platform/values/variant.h"

#include <QList>
#include <QString>

namespace qv_strf_mod {

// The fill's first character (a blank when the fill is empty) in front of the text up to the
// length; a longer text keeps its rightmost `length` characters.
QString PadLeft(const QString &text, int length, const QString &fill = QString());
// The mirror of PadLeft: fill after the text, or keep its leftmost characters.
QString PadRight(const QString &text, int length, const QString &fill = QString());
// Overwrites, while `find` occurs, the character where it begins with the replacement's first
// character.
QString ReplaceChars(const QString &text, const QString &find, const QString &replacement);
// Replaces "%1", "%2"... by the values in order.
QString FormatPlaceholders(const QString &text, const QList<Variant> &values);
// The first line of at most `width` characters, cut at a line break or the last blank that
// fits; the rest follows it.
void SplitFirstLine(const QString &text, int width, QString &line, QString &rest);
// Wraps the text to lines of `width`, stopping after the wanted line (negative: all lines);
// gives the last line split and the number of lines.
void WrapLines(const QString &text, int wanted, int width, QString &line, int &count);
int LineCount(const QString &text, int width);
// The line numbered from 1 of the wrapped text; empty past the last line.
QString NthLine(const QString &text, int lineNumber, int width);
// Carriage return and line feed.
QString NewLine();
QString ReplaceAll(const QString &text, const QString &find, const QString &replacement);
// Position of `find` from `start` (1 when 0), 0 when absent.
int FindText(const QString &text, const QString &find, int start = 0);
// Position of the last occurrence at or before `start` (the end when 0), 0 when absent.
int FindTextReverse(const QString &text, const QString &find, int start = 0);

} // namespace qv_strf_mod
