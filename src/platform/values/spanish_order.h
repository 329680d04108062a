// The order of names in every list of names: the Spanish alphabet (ñ after n), without regard to
// case or accents; a text comes before a longer one that begins with it, and texts that differ
// only in accents go unaccented first. Texts that differ only in case are equal.
// The engine knows nothing of it (the file keeps only its built-in orders): the lists put the
// rows they read in this order, and the column sorts of the grids use it too.
#pragma once

#include <QStringView>

namespace spanish_order {

// The place of a UTF-16 unit in the alphabet: letters with or without accent and in either case
// share one place, ñ has its own after n; blanks, digits and the signs below the letters in the
// character table come first, every other character after the letters.
unsigned placeOf(char16_t c);
// The unit as texts that differ only in case compare it.
char16_t folded(char16_t c);

// Negative, zero or positive as a sorts before, with or after b. Each text is given by its
// length and a function that gives its i-th UTF-16 unit.
template <class AtA, class AtB> int compare(qsizetype lengthA, AtA a, qsizetype lengthB, AtB b)
{
    const qsizetype n = lengthA < lengthB ? lengthA : lengthB;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned x = placeOf(a(i)), y = placeOf(b(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = folded(a(i)), y = folded(b(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

inline int compare(QStringView a, QStringView b)
{
    return compare(
        a.size(), [a](qsizetype i) { return a[i].unicode(); }, b.size(),
        [b](qsizetype i) { return b[i].unicode(); });
}

} // namespace spanish_order
