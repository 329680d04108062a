/*
 * Text helpers for padding, character and placeholder replacement, line wrapping and searching by
 * positions counted from 1. Wrapping runs in layers: SplitFirstLine cuts one line off a text,
 * WrapLines calls it again on each remainder while counting lines, and LineCount and NthLine call
 * WrapLines for all lines or up to a wanted one. The search functions turn QString's 0-based
 * indexes into 1-based positions, with 0 for no match. No state is kept between calls.
 */
#include "runtime/format/qv_strf_mod.h"

#include "runtime/format/number_text.h"

namespace qv_strf_mod {

namespace {

QChar fillChar(const QString &fill)
{
    return fill.isEmpty() ? QLatin1Char(' ') : fill.at(0);
}

// Doubles go through number_text::plainText; every other kind uses the variant's own text.
QString valueText(const Variant &v)
{
    if (v.kind() == Variant::Kind::Double)
        return number_text::plainText(v.toDouble());
    return v.toText();
}

} // namespace

// E.g. "abc", 5, "0" gives "00abc" and "abcdef", 4 gives "cdef"; a length of zero or less gives an
// empty text.
QString PadLeft(const QString &text, int length, const QString &fill)
{
    if (length <= 0)
        return QString();
    if (text.size() < length)
        return QString(length - text.size(), fillChar(fill)) + text;
    return text.right(length);
}

// E.g. "abcdef", 4 gives "abcd".
QString PadRight(const QString &text, int length, const QString &fill)
{
    if (length <= 0)
        return QString();
    if (text.size() < length)
        return text + QString(length - text.size(), fillChar(fill));
    return text.left(length);
}

QString ReplaceChars(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty() || replacement.isEmpty())
        return text;
    QString s = text;
    const QChar with = replacement.at(0);
    qsizetype at;
    // Each pass overwrites only the first character of the leftmost match and searches again, so
    // "aab" with find "ab" and "x" gives "axb"; a find whose first character equals the
    // replacement's leaves the text as it is.
    while ((at = s.indexOf(find)) >= 0) {
        // Overwriting a character with itself would find the same place for ever.
        if (s[at] == with)
            break;
        s[at] = with;
    }
    return s;
}

QString FormatPlaceholders(const QString &text, const QList<Variant> &values)
{
    QString s = text;
    // Markers count from 1 and each value replaces every occurrence of its marker; markers without
    // a value stay, e.g. "%1 of %2" with only the text a gives "a of %2".
    for (qsizetype i = 0; i < values.size(); ++i)
        s.replace(QLatin1Char('%') + QString::number(i + 1), valueText(values[i]));
    return s;
}

void SplitFirstLine(const QString &text, int width, QString &line, QString &rest)
{
    // Only a carriage return ends a line, and a line feed right after it is skipped with it; a
    // lone line feed is ordinary text.
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    const QString first = cr >= 0 ? text.left(cr) : text;
    if (first.size() <= width) {
        line = first;
        if (cr < 0) {
            rest.clear();
        } else {
            qsizetype next = cr + 1;
            if (next < text.size() && text[next] == QLatin1Char('\n'))
                ++next;
            rest = text.mid(next);
        }
        return;
    }
    // Looks at width + 1 characters so a blank just past the width still counts, and the blank is
    // dropped: "hello world" at width 7 gives "hello" and "world"; with no blank the cut is hard,
    // "abcdefgh" at width 3 giving "abc" and "defgh".
    const qsizetype blank = first.left(width + 1).lastIndexOf(QLatin1Char(' '));
    if (blank >= 0) {
        line = text.left(blank);
        rest = text.mid(blank + 1);
    } else {
        line = text.left(width);
        rest = text.mid(width);
    }
}

void WrapLines(const QString &text, int wanted, int width, QString &line, int &count)
{
    // A width below one would split off empty lines for ever.
    width = std::max(width, 1);
    QString rest = text;
    // Trailing blanks go first so they cannot form a last empty line; line breaks still can, e.g.
    // "a\r\n\r\nb" wraps to "a", "" and "b", three lines.
    while (!rest.isEmpty() && rest.back() == QLatin1Char(' '))
        rest.chop(1);
    count = 0;
    line.clear();
    // line ends as the last line split, or empty when the loop never runs, as for wanted 0 or a
    // text of blanks.
    while (!rest.isEmpty() && (wanted < 0 || count < wanted)) {
        QString next;
        SplitFirstLine(rest, width, line, next);
        rest = next;
        ++count;
    }
}

int LineCount(const QString &text, int width)
{
    QString line;
    int count = 0;
    WrapLines(text, -1, width, line, count);
    return count;
}

QString NthLine(const QString &text, int lineNumber, int width)
{
    if (lineNumber < 1)
        return QString();
    QString line;
    int count = 0;
    WrapLines(text, lineNumber, width, line, count);
    // A count short of lineNumber means the text ended first; a real empty line also gives an
    // empty result.
    return count == lineNumber ? line : QString();
}

QString NewLine()
{
    return QStringLiteral("\r\n");
}

QString ReplaceAll(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return text;
    QString s = text;
    return s.replace(find, replacement);
}

int FindText(const QString &text, const QString &find, int start)
{
    // Worked: "abcabc", "c", 4 searches from index 3 and gives 6; indexOf's -1 becomes 0.
    if (start <= 0)
        start = 1;
    if (start > text.size() + 1)
        return 0;
    return int(text.indexOf(find, start - 1) + 1);
}

int FindTextReverse(const QString &text, const QString &find, int start)
{
    // Worked: "abcabc" with "bc" gives 5 for start 5 and 2 for start 4. An empty find returns the
    // start itself.
    if (start <= 0 || start > text.size())
        start = int(text.size());
    if (find.isEmpty())
        return start;
    // The occurrence must begin at or before start.
    return int(text.lastIndexOf(find, start - 1) + 1);
}

} // namespace qv_strf_mod
