#include "platform/values/spanish_order.h"

#include <QChar>
#include <array>

namespace spanish_order {

namespace {

constexpr unsigned FirstLetter = 0x100;
constexpr unsigned AfterLetters = 0x200;

// The place of letter a..z; ñ takes the one right after n.
constexpr unsigned letter(char l)
{
    return FirstLetter + 2 * unsigned(l - 'a');
}
constexpr unsigned Enye = letter('n') + 1;

// The base letter of each character of the Latin-1 range, 0 for one that is no letter.
constexpr std::array<char, 256> baseLetters()
{
    std::array<char, 256> base {};
    for (int c = 'a'; c <= 'z'; ++c) {
        base[size_t(c)] = char(c);
        base[size_t(c - 'a' + 'A')] = char(c);
    }
    const auto set = [&base](const char *from, char to) {
        for (const char *p = from; *p; ++p)
            base[size_t(static_cast<unsigned char>(*p))] = to;
    };
    set("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", 'a');
    set("\xC7\xE7", 'c');
    set("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e');
    set("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i');
    set("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", 'o');
    set("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u');
    set("\xDD\xFD\xFF", 'y');
    return base;
}

constexpr std::array<char, 256> BaseLetter = baseLetters();

} // namespace

unsigned placeOf(char16_t c)
{
    if (c == u'\u00D1' || c == u'\u00F1')
        return Enye;
    if (c < 256 && BaseLetter[c] != 0)
        return letter(BaseLetter[c]);
    // The signs below the lower-case letters in the table come before every letter, as they
    // did when only A-Z was folded.
    if (c < u'a')
        return c;
    return AfterLetters + c;
}

char16_t folded(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar(c).toCaseFolded().unicode();
}

} // namespace spanish_order
