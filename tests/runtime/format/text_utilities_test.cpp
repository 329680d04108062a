/*
 * Checks the text helpers of qv_stdfu_mod and qv_strf_mod: turning LIKE-style search text into
 * wildcard patterns, and matching those patterns with text_match. It also covers padding,
 * character replacement, placeholders, search, line wrapping, picture formatting of long texts,
 * Base64 and SQL literals. Positions in the search helpers count from 1, and 0 means not found.
 * Like the number tests, each case runs under every BothSeparators parameter.
 */
#include "both_separators.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qv_strf_mod.h"
#include "runtime/format/text_match.h"

using namespace qv_stdfu_mod;
using namespace qv_strf_mod;

class TextUtilities : public BothSeparators
{
};
KOLVA_UNDER_BOTH_SEPARATORS(TextUtilities);

TEST_P(TextUtilities, LikeToPatternWrapsAndTranslatesWildcards)
{
    // The search text is trimmed and wrapped in "*", with "%" becoming "*" and "_" becoming "?".
    // All-blank or empty input therefore leaves "**", which matches everything.
    EXPECT_EQ(LikeToPattern("ab%c_"), "*ab*c?*");
    EXPECT_EQ(LikeToPattern(" ROS "), "*ROS*");
    EXPECT_EQ(LikeToPattern("   "), "**");
    EXPECT_EQ(LikeToPattern(""), "**");
}

TEST_P(TextUtilities, SearchBoxPatternsMatchAsTheUserMeansThem)
{
    struct Case
    {
        const char *search, *text;
        bool matches;
    };
    // Besides "*" and "?", "#" matches one digit. "[...]" is a set, negated with "!" and allowing
    // ranges. An unclosed "[" is a plain character, and regular-expression characters have no
    // meaning. Matching is case-sensitive unless asked otherwise.
    const Case cases[] = {
        { "ROS", "ROSARIO", true },
        { "ROS", "SAN ROSENDO", true },
        { "ros", "ROSARIO", false }, // comparisons are case-sensitive
        { "", "anything", true },
        { "", "", true },
        { "A%O", "ROSARIO", true },
        { "R_S", "ROSARIO", true },
        { "R_S", "RS", false },
        { "20-#", "20-3", true },
        { "20-#", "20-X", false },
        { "[AB]C", "xBCx", true },
        { "[!AB]C", "ABC", false },
        { "[!AB]C", "AXC", true },
        { "[a-c]9", "b9", true },
        { "[a-c]9", "d9", false },
        { "[-x]", "-", true },
        { "[", "a[b", true }, // an unclosed "[" is a literal
        { "[ab", "x[aby", true },
        { "[ab", "xaby", false },
        { "(.*)+$", "a(.*)+$b", true }, // no regular expression meaning
        { "(.*)+$", "aaaa", false },
        { "\\d", "\\d", true },
        { "a]b", "a]b", true },
        { "[*]", "x*y", true },
        { "[*]", "xy", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            text_match::matches(QString::fromLatin1(c.text), LikeToPattern(c.search)), c.matches)
            << c.search << " in " << c.text;
}

TEST_P(TextUtilities, MatcherEdgeCases)
{
    EXPECT_TRUE(text_match::matches(u"", u""));
    // The pattern must cover the whole text, so an empty pattern matches only an empty text, and
    // "a*c" rejects "abcd".
    EXPECT_FALSE(text_match::matches(u"a", u""));
    EXPECT_TRUE(text_match::matches(u"abc", u"a*c"));
    EXPECT_FALSE(text_match::matches(u"abcd", u"a*c"));
    EXPECT_TRUE(text_match::matches(u"rosario", u"*ROS*", Qt::CaseInsensitive));
    // A long text against many stars stays fast (no exponential backtracking).
    const QString longText(5000, QLatin1Char('a'));
    // This row would take exponential time with naive backtracking, so it guards the matcher's
    // running time as well as its result.
    EXPECT_FALSE(text_match::matches(longText, u"*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST_P(TextUtilities, PaddingAndCharacterReplacement)
{
    // A text longer than the width keeps its rightmost characters.
    EXPECT_EQ(PadLeft("123", 5, "0"), "00123");
    EXPECT_EQ(PadLeft("123456", 5), "23456");
    EXPECT_EQ(PadLeft("12", 4), "  12");
    // An empty fill falls back to a blank.
    EXPECT_EQ(PadLeft("12", 4, ""), "  12");
    EXPECT_EQ(PadLeft("12", 0), "");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    // PadRight keeps the leftmost characters, and a fill of several characters uses only the
    // first.
    EXPECT_EQ(PadRight("abcdef", 4), "abcd");
    EXPECT_EQ(PadRight("ab", 4, "*x"), "ab**");
    // Every occurrence of any character in the second argument is replaced by the third.
    EXPECT_EQ(ReplaceChars("dd/mm/yyyy", "d", " "), "  /mm/yyyy");
    // Replacing "a" with "a" must end after one pass rather than repeat while "a" is still
    // present.
    EXPECT_EQ(ReplaceChars("aaa", "a", "a"), "aaa"); // would never end
    // Both "a" and "b" belong to the set, so each becomes "b".
    EXPECT_EQ(ReplaceChars("aab", "ab", "b"), "bbb");
    EXPECT_EQ(ReplaceChars("abc", "", "x"), "abc");
}

TEST_P(TextUtilities, PlaceholdersSearchAndReplace)
{
    // Placeholders count from 1 and may repeat.
    EXPECT_EQ(FormatPlaceholders("%1 de %2", { Variant("A"), Variant("B") }), "A de B");
    EXPECT_EQ(FormatPlaceholders("%1 = %2 (%1)", { Variant(7), Variant(2.5) }), "7 = 2.5 (7)");
    EXPECT_EQ(NewLine(), "\r\n");
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "--"), "a--b--c");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // Found positions are 1-based. A start past the end gives 0.
    EXPECT_EQ(FindText("abcabc", "bc"), 2);
    EXPECT_EQ(FindText("abcabc", "bc", 3), 5);
    EXPECT_EQ(FindText("abcabc", "x"), 0);
    EXPECT_EQ(FindText("abc", "a", 9), 0);
    EXPECT_EQ(FindTextReverse("abcabc", "bc"), 5);
    // The reverse search looks only at matches that end at or before position 4, so it finds the
    // first "bc" at 2.
    EXPECT_EQ(FindTextReverse("abcabc", "bc", 4), 2);
    EXPECT_EQ(FindTextReverse("abcabc", "x"), 0);
    EXPECT_EQ(CollapseBlanks("a   b  c"), "a b c");
    // Runs of blanks shrink to one, including at the ends.
    EXPECT_EQ(CollapseBlanks("  a "), " a ");
}

TEST_P(TextUtilities, WrappingLines)
{
    QString line, rest;
    // The line breaks at the last blank within the width, and that blank goes to neither part.
    SplitFirstLine("uno dos tres", 7, line, rest);
    EXPECT_EQ(line, "uno dos");
    EXPECT_EQ(rest, "tres");
    // A CRLF ends the line before the width is reached and is dropped.
    SplitFirstLine("uno\r\ndos", 10, line, rest);
    EXPECT_EQ(line, "uno");
    EXPECT_EQ(rest, "dos");
    // A word longer than the width is cut at exactly the width.
    SplitFirstLine("abcdefghij", 4, line, rest);
    EXPECT_EQ(line, "abcd");
    EXPECT_EQ(rest, "efghij");

    const QString text = QStringLiteral("la escritura numero uno\r\nsegunda linea   ");
    // The trailing blanks of "segunda linea   " vanish, so the second source line gives two
    // wrapped lines.
    EXPECT_EQ(LineCount(text, 12), 4); // "la escritura", "numero uno", "segunda", "linea"
    EXPECT_EQ(NthLine(text, 1, 12), "la escritura");
    EXPECT_EQ(NthLine(text, 2, 12), "numero uno");
    EXPECT_EQ(NthLine(text, 4, 12), "linea");
    EXPECT_EQ(NthLine(text, 5, 12), "");
    EXPECT_EQ(LineCount("", 10), 0);
    // A width below one acts as one character per line.
    EXPECT_EQ(LineCount("abc", 0), 3); // a width below one still ends
    int count = 0;
    // A line number of -1 walks every line, leaving the last wrapped line in line and the total in
    // count.
    WrapLines(text, -1, 12, line, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(line, "linea");
}

TEST_P(TextUtilities, LongTextsByPicture)
{
    EXPECT_EQ(FormatLongText("abc", ""), "abc");
    // ">" upper-cases. "@" places fill from the right, so a short text is right-aligned, and a
    // leading "!" left-aligns it instead. Other picture characters are inserted as literals.
    EXPECT_EQ(FormatLongText("abc", ">"), "ABC");
    EXPECT_EQ(FormatLongText("ab", "@@@@"), "  ab");
    EXPECT_EQ(FormatLongText("ab", "!@@@@"), "ab  ");
    EXPECT_EQ(FormatLongText("12345678", "@@-@@-@@@@"), "12-34-5678");
    const QString longText = QString(250, QLatin1Char('x')) + QStringLiteral("   ");
    // Trailing blanks of a long text survive the ">" picture, yet a text of blanks alone gives an
    // empty result.
    EXPECT_EQ(FormatLongText(longText, ">"), QString(250, QLatin1Char('X')) + "   ");
    EXPECT_EQ(FormatLongText("   ", ">"), "");
}

TEST_P(TextUtilities, Base64OfWindows1252Bytes)
{
    EXPECT_EQ(Base64Encode("abc"), "YWJj");
    EXPECT_EQ(Base64Decode("YWI="), "ab");
    EXPECT_EQ(Base64Decode("YQ=="), "a");
    EXPECT_EQ(Base64Encode(""), "");
    // Characters become single Windows-1252 bytes, not UTF-8, so the three characters of "Año"
    // encode to four Base64 characters.
    EXPECT_EQ(Base64Encode(QString::fromUtf8("Año")), "QfFv"); // 0x41 0xF1 0x6F
    EXPECT_EQ(Base64Decode("QfFv"), QString::fromUtf8("Año"));
    EXPECT_EQ(Base64Decode(Base64Encode(QString::fromUtf8("€ y ñ"))), QString::fromUtf8("€ y ñ"));
    // A character outside the Base64 alphabet counts as zero bits instead of failing.
    EXPECT_EQ(Base64Decode("Y*Jj"), Base64Decode("YAJj")); // outside the alphabet: zero bits
}

TEST_P(TextUtilities, SqlLiteralsQuoteTexts)
{
    const QString sql = QStringLiteral("SELECT * FROM T WHERE A = ? AND B = ?");
    EXPECT_EQ(
        SqlSetParameter(sql, Variant("O'Hara")), "SELECT * FROM T WHERE A = 'O''Hara' AND B = ?");
    EXPECT_EQ(SqlSetParameter("X = ?", 2.5), "X = 2.5");
    // Currency is written without trailing zeros, dates as #MM/DD/YYYY#, and Null as NULL.
    EXPECT_EQ(SqlSetParameter("X = ?", *Currency::fromText("-12.3400")), "X = -12.34");
    EXPECT_EQ(SqlSetParameter("X = ?", Variant::longValue(42)), "X = 42");
    EXPECT_EQ(SqlSetParameter("X = ?", *Date::fromYmd(2016, 3, 5)), "X = #03/05/2016#");
    EXPECT_EQ(SqlSetParameter("X = ?", Variant::null()), "X = NULL");
    EXPECT_EQ(SqlSetParameter("no marks", Variant("a")), "no marks");

    // Items are joined with ", " between the given prefix and suffix.
    EXPECT_EQ(SqlValueList({ Variant(1), Variant(2.5) }, Variant(), "(", ")"), "(1, 2.5)");
    EXPECT_EQ(SqlValueList({ Variant("a'b"), Variant("c") }, Variant(), "(", ")"), "('a''b', 'c')");
    EXPECT_EQ(SqlValueList({ Variant(*Date::fromYmd(2016, 3, 5)) }, Variant(), "IN (", ")"),
        "IN (#03/05/16#)");
    EXPECT_EQ(SqlValueList({}, Variant(), "(", ")"), "()");
    // A Null item is left out of the list.
    EXPECT_EQ(SqlValueList({ Variant::null() }, Variant(), "(", ")"), "()");
}
