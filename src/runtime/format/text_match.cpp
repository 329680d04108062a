/*
 * Matches a text against a wildcard pattern in two steps: the pattern is compiled into a list of
 * elements, then the text is walked once with a single backtrack point. "*" takes any run, "?" one
 * character, "#" one ASCII digit, "[...]" one character from a list with ranges and "[!...]" one
 * not in it; anything else is a literal. Case-insensitive matching compares case-folded
 * characters, list ranges included. List elements hold only offsets, so matchesOne reads the list
 * text back from the pattern.
 */
#include "runtime/format/text_match.h"

#include <QVarLengthArray>

namespace text_match {

namespace {

struct Element
{
    enum Kind { Star, AnyChar, Digit, Literal, List } kind;
    QChar ch; // Literal
    qsizetype from = 0, to = 0; // List: the list's text inside the pattern
    bool negated = false;
};

QChar fold(QChar c, Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? c : c.toCaseFolded();
}

bool inList(QStringView list, QChar c, Qt::CaseSensitivity cs)
{
    const QChar x = fold(c, cs);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Ranges compare folded code units, so case-insensitively "A-Z" also covers lower case;
        // "[a-cx]" takes b and x, and an empty list takes nothing.
        const QChar lo = fold(list[i], cs);
        // "a-z" is a range; a "-" first or last in the list is itself.
        if (i + 2 < list.size() && list[i + 1] == QLatin1Char('-')) {
            const QChar hi = fold(list[i + 2], cs);
            if (lo <= x && x <= hi)
                return true;
            i += 2;
        } else if (lo == x) {
            return true;
        }
    }
    return false;
}

bool matchesOne(const Element &e, QStringView pattern, QChar c, Qt::CaseSensitivity cs)
{
    switch (e.kind) {
    case Element::AnyChar:
        return true;
    case Element::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Element::Literal:
        return fold(e.ch, cs) == fold(c, cs);
    case Element::List:
        return inList(pattern.mid(e.from, e.to - e.from), c, cs) != e.negated;
    // Stars never reach here, because the matching loop handles them before calling.
    case Element::Star:
        break;
    }
    return false;
}

} // namespace

bool matches(QStringView text, QStringView pattern, Qt::CaseSensitivity cs)
{
    QVarLengthArray<Element, 32> elements;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Element e { Element::Literal, c };
        if (c == QLatin1Char('*')) {
            // Consecutive stars collapse into one, as a second star adds nothing to the
            // backtracking.
            if (!elements.isEmpty() && elements.back().kind == Element::Star)
                continue;
            e.kind = Element::Star;
        } else if (c == QLatin1Char('?')) {
            e.kind = Element::AnyChar;
        } else if (c == QLatin1Char('#')) {
            e.kind = Element::Digit;
        } else if (c == QLatin1Char('[')) {
            // The first "]" closes the list, so "]" cannot be a list member; a "[" with no "]"
            // after it stays a literal.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close >= 0) {
                e.kind = Element::List;
                e.from = i + 1;
                // "!" negates only right after "[", so "[!]" matches any character.
                if (e.from < close && pattern[e.from] == QLatin1Char('!')) {
                    e.negated = true;
                    ++e.from;
                }
                e.to = close;
                i = close;
            }
        }
        elements.append(e);
    }

    // Every element but "*" takes exactly one character, so one backtrack point (the last
    // star) is enough and the match stays linear in practice.
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < elements.size() && elements[p].kind == Element::Star) {
            // A star that ends the pattern takes whatever is left.
            if (p == elements.size() - 1)
                return true;
            starP = p++;
            starT = t;
        } else if (p < elements.size() && matchesOne(elements[p], pattern, text[t], cs)) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // With the text used up only stars may remain, so "*" matches an empty text while an empty
    // pattern matches only an empty text.
    while (p < elements.size() && elements[p].kind == Element::Star)
        ++p;
    return p == elements.size();
}

bool matchesEverything(QStringView pattern)
{
    // An empty pattern also gives true.
    for (const QChar c : pattern)
        if (c != QLatin1Char('*'))
            return false;
    return true;
}

} // namespace text_match
