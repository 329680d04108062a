/*
 * Checks how search-box text becomes a wildcard pattern, how text_match::matches applies it, and
 * how the padding and replacement helpers behave. Every test is a TEST_P on the BothSeparators
 * fixture, run under each parameter the macro instantiates.
 */
#include "both_separators.h"
#include "runtime/qv_stdfu_mod.h"
#include "runtime/qv_strf_mod.h"
#include "runtime/text_match.h"

using namespace qv_stdfu_mod;
using namespace qv_strf_mod;

class TextUtilities : public BothSeparators
{
};
KOLVA_UNDER_BOTH_SEPARATORS(TextUtilities);

TEST_P(TextUtilities, LikeToPatternWrapsAndTranslatesWildcards)
{
    // The text is trimmed, % becomes *, _ becomes ?, and the result is wrapped in stars so it
    // matches anywhere. Blank text gives "**", which matches everything.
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
    // "#" stands for one digit. "[...]" is a set, with "!" to negate it and "a-c" for a range.
    // Characters that have meaning in regular expressions are taken literally.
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
    // Without stars the pattern must cover the whole text, so an empty pattern matches only empty
    // text.
    EXPECT_TRUE(text_match::matches(u"", u""));
    EXPECT_FALSE(text_match::matches(u"a", u""));
    EXPECT_TRUE(text_match::matches(u"abc", u"a*c"));
    EXPECT_FALSE(text_match::matches(u"abcd", u"a*c"));
    EXPECT_TRUE(text_match::matches(u"rosario", u"*ROS*", Qt::CaseInsensitive));
    // A long text against many stars stays fast (no exponential backtracking).
    const QString longText(5000, QLatin1Char('a'));
    // 5000 "a"s against a pattern ending in "b" must fail without exponential work.
    EXPECT_FALSE(text_match::matches(longText, u"*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST_P(TextUtilities, PaddingAndCharacterReplacement)
{
    // When the text is too long, PadLeft keeps the rightmost characters and PadRight keeps the
    // leftmost. An empty fill pads with blanks, and only the first fill character is used ("*x"
    // gives "**").
    EXPECT_EQ(PadLeft("123", 5, "0"), "00123");
    EXPECT_EQ(PadLeft("123456", 5), "23456");
    EXPECT_EQ(PadLeft("12", 4), "  12");
    EXPECT_EQ(PadLeft("12", 4, ""), "  12");
    EXPECT_EQ(PadLeft("12", 0), "");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadRight("abcdef", 4), "abcd");
    EXPECT_EQ(PadRight("ab", 4, "*x"), "ab**");
    EXPECT_EQ(ReplaceChars("dd/mm/yyyy", "d", " "), "  /mm/yyyy");
    EXPECT_EQ(ReplaceChars("aaa", "a", "a"), "aaa"); // would never end
    // Each character of the second argument is replaced, so "aab" gives "bbb". An empty set leaves
    // the text unchanged.
    EXPECT_EQ(ReplaceChars("aab", "ab", "b"), "bbb");
    EXPECT_EQ(ReplaceChars("abc", "", "x"), "abc");
}
