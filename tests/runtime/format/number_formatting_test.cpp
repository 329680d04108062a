/*
 * Checks the number formatting, rounding, cutting and number-reading routines of qv_stdfu_mod and
 * QV_AXFUN against tables of input, picture or width, and expected result. Every test is a TEST_P
 * over the BothSeparators fixture, so each expectation must hold under each of its parameters.
 * Expected texts that use a literal "." pin down output that does not follow the regional
 * separator. Inputs built with regionalText, or with the "W" code, check the paths that do follow
 * it.
 */
#include "both_separators.h"
#include "runtime/format/qv_axfun.h"
#include "runtime/format/qv_stdfu_mod.h"

#include <cmath>

using namespace qv_stdfu_mod;

namespace {

// Builds a Currency from fixed-point text so cases avoid binary rounding; the result of fromText
// is dereferenced unchecked, so the text must always parse.
Currency money(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

} // namespace

// An empty subclass that gives this suite its own name over the shared BothSeparators fixture.
class NumberFormatting : public BothSeparators
{
};
KOLVA_UNDER_BOTH_SEPARATORS(NumberFormatting);

TEST_P(NumberFormatting, FormatPictureByThePicturesOfTheProgram)
{
    // Both sections are ten characters wide, because the negative section gives up one # for the
    // minus it prints itself.
    const char *money2 = "######0.00;-#####0.00";
    // The negative section has no forced whole digit, so -0.5 shows as "-.500" while -12.5 still
    // shows every whole digit.
    const char *rate = "0.000;-.000";
    // The "-" characters are literals; unfilled # places vanish but the literals stay, which is
    // why 5 comes out as "--5".
    const char *cuit = "##-########-0";
    struct Case
    {
        Variant value;
        const char *picture;
        const char *expected;
    };
    // money("-1234.565") rounds away from zero to -1234.57. The double 2.675 becomes 2.68 because
    // it is rounded from its 15-digit decimal value, not its binary one. A one-section picture
    // such as "0" puts the minus before -0.5 rounded to 1, giving "-1".
    const Case cases[] = {
        { 1234.5, money2, "1234.50" },
        { -1234.5, money2, "-1234.50" },
        { 0.0, money2, "0.00" },
        { money("-0.004"), money2, "-0.00" }, // a negative value keeps its section
        { money("1234.565"), money2, "1234.57" },
        { money("-1234.565"), money2, "-1234.57" }, // halves away from zero
        { 12345678901.25, money2, "12345678901.25" }, // whole digits are never cut
        { 0.5, rate, "0.500" },
        { -0.5, rate, "-.500" },
        { -12.5, rate, "-12.500" },
        { 20123456789.0, cuit, "20-12345678-9" },
        { money("20123456789"), cuit, "20-12345678-9" },
        { 5, cuit, "--5" },
        { 5, "##-########-0;-#-########-0", "--5" },
        { -5, "##-########-0;-#-########-0", "---5" }, // the section prints its own "-"
        { 2.675, "#0.00;-0.00", "2.68" }, // the 15-digit decimal value is rounded
        { 2.25, "#0.0;-0.0", "2.3" },
        { -2.25, "#0.0;-0.0", "-2.3" },
        { 0.5, "0", "1" },
        { -0.5, "0", "-1" },
        { 7, "0.0", "7.0" },
        { 0.5, ".0000", ".5000" },
        { Variant::integer(-32768), "#####0;-####0", "-32768" },
        { 0, "##0;-#0", "0" },
        { 0, "#", "" },
        { 1234567.891, "#,##0.00", "1,234,567.89" }, // grouping always comes out as ","
        { 12, "0,000", "0,012" },
        { Variant("ABC"), money2, "ABC" },
        { Variant::null(), money2, "" },
    };
    // The failure message names the picture and the value, so one failing row of the table can be
    // found.
    for (const auto &c : cases)
        EXPECT_EQ(
            FormatPicture(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected))
            << c.picture << " " << c.value.toText().toStdString();
}

TEST_P(NumberFormatting, FormatPictureReadsANumericTextInTheRegionalForm)
{
    // regionalText writes 1234.5 with the regional decimal separator, and FormatPicture must still
    // read it as a number.
    EXPECT_EQ(FormatPicture(regionalText("1234.5"), "######0.00;-#####0.00"), "1234.50");
    // The padded form fills to the whole picture's length, both sections and ";" included: 21
    // characters minus the 7 of "1234.50" leaves 14 blanks.
    EXPECT_EQ(FormatPicturePadded(1234.5, "######0.00;-#####0.00"),
        QString(14, QLatin1Char(' ')) + "1234.50");
    // 123456789 gives nine digits for the two-character picture "#0", so only the last two, "89",
    // are kept.
    EXPECT_EQ(FormatPicturePadded(123456789.0, "#0"), "89"); // keeps the rightmost characters
}

TEST_P(NumberFormatting, NumToTextFillsExactlyTheWidth)
{
    struct Case
    {
        Variant value;
        int length, decimals;
        const char *expected;
    };
    // When a value does not fit, decimals are dropped one at a time. For 1234.567 at width 6,
    // "1234.57" has 7 characters, so 1 decimal gives "1234.6". For 123456.5 at width 4, the value
    // is rounded to 123500 and the leftmost 4 characters are kept. Halves go toward positive
    // infinity: -5.25 becomes -5.2, and -0.5 becomes 0 with no sign.
    const Case cases[] = {
        { 1234.567, 10, 2, "   1234.57" },
        { 1234.567, 6, 2, "1234.6" }, // decimals reduced to 1
        { 1234.567, 4, 2, "1235" }, // decimals reduced to 0
        { 123456.5, 4, 0, "1235" }, // rounded at the hundreds, leftmost characters kept
        { -5.25, 6, 1, "  -5.2" }, // the half goes up
        { 1234, 6, 2, "1234.0" },
        { 1234, 5, 1, " 1234" },
        { Variant("ABC"), 5, 0, "ABC" },
        { 2.675, 6, 2, "  2.68" },
        { -0.5, 4, 0, "   0" }, // rounds up to zero, no sign
        { 0, 3, 0, "  0" },
        { money("1234.5678"), 9, 2, "  1234.57" },
        { money("-0.125"), 6, 2, " -0.12" },
        { money("20123456789"), 11, 0, "20123456789" },
        { Variant::longValue(7), 3, 0, "  7" },
        { 99.96, 4, 1, "100." }, // rounding makes it wider: the leftmost length characters stay
        { Variant::null(), 3, 0, "  0" },
    };
    for (const auto &c : cases) {
        const QString text = NumToText(c.value, c.length, c.decimals);
        EXPECT_EQ(text, QString::fromLatin1(c.expected))
            << c.value.toText().toStdString() << " " << c.length << "," << c.decimals;
    }
}

TEST_P(NumberFormatting, NumToTextLocalKeepsTheRegionalSeparator)
{
    // NumToTextLocal keeps the regional separator, so the expected text is built with
    // regionalText.
    EXPECT_EQ(NumToTextLocal(1234.567, 10, 2), "   " + regionalText("1234.57"));
    EXPECT_EQ(FixedNumberText(1234.567, 10, 2, 1), "   1234.57");
    // The first argument counts whole digit places, five # and a forced 0, and the second adds
    // ".00".
    EXPECT_EQ(NumberPicture(6, 2), "#####0.00");
    EXPECT_EQ(NumberPicture(3, 0), "##0");
    // A negative decimal count gives no decimal part at all.
    EXPECT_EQ(NumberPicture(1, -1), "0");
}

TEST_P(NumberFormatting, SwapDecimalSeparatorBetweenCodes)
{
    struct Case
    {
        const char *from, *to, *text, *expected;
    };
    // Explicit codes do not depend on the regional settings.
    const Case cases[] = {
        { ",", ".", "1.234,50", "1,234.50" },
        { ",", ".", "1.234.567", "1,234,567" }, // no decimal point is created
        { ".", ",", "1,234.50", "1.234,50" }, { ".", ".", "1,234.50", "1,234.50" },
        { ",", ".", "12,5", "12.5" },
        { ",", ".", "1,2,3", "1.2,3" }, // only one decimal separator is replaced
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        const QString result = SwapDecimalSeparator(c.from, c.to, text);
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.text;
        // SwapDecimalSeparator rewrites its argument as well as returning the result, so callers
        // that keep using the text see the new form.
        EXPECT_EQ(text, result) << "the text is rewritten in place";
    }

    // Builds the same number in whichever form the fixture's regional setting uses.
    QString regionalNumber = regional::current().decimal == QLatin1Char(',')
        ? QStringLiteral("1.234,50")
        : QStringLiteral("1,234.50");
    // "W" as the source code stands for the regional separator, so both regional forms come out as
    // "1,234.50".
    EXPECT_EQ(SwapDecimalSeparator("W", ".", regionalNumber), "1,234.50");
    EXPECT_EQ(SwapDecimalSeparator(".", "W", regionalNumber),
        regional::current().decimal == QLatin1Char(',') ? "1.234,50" : "1,234.50");
    QString same = QStringLiteral("1.5");
    // Equal codes leave the text untouched.
    EXPECT_EQ(SwapDecimalSeparator("W", "W", same), "1.5");
    EXPECT_EQ(LocaleDecimalSeparator(), QString(regional::current().decimal));
}

TEST_P(NumberFormatting, SwapLeavesAnUnusualGroupSeparatorAlone)
{
    // The regional setting becomes "," decimal with a blank group separator while blankGroup
    // lives.
    regional::ScopedSeparators blankGroup({ QLatin1Char(','), QLatin1Char(' ') });
    QString text = QStringLiteral("1 234,50");
    // The blank group separator is neither swapped nor removed; only the decimal becomes ".".
    EXPECT_EQ(SwapDecimalSeparator("W", ".", text), "1 234.50");
}

TEST_P(NumberFormatting, RoundHalfUpFromTheDecimalValue)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    // Halves round toward positive infinity: 2.5 gives 3 and -2.5 gives -2. A negative decimal
    // count rounds to tens or hundreds, so 149 gives 100 and 150 gives 200. 1.005 reaches 1.01
    // because rounding starts from the decimal value.
    const Case cases[] = {
        { 2.675, 2, 2.68 },
        { -1.25, 1, -1.2 },
        { 123456.5, -2, 123500.0 },
        { 1.005, 2, 1.01 },
        { -2.5, 0, -2.0 },
        { 2.5, 0, 3.0 },
        { 0.125, 2, 0.13 },
        { 1234.567, 2, 1234.57 },
        { -0.004, 2, 0.0 },
        { 149.0, -2, 100.0 },
        { 150.0, -2, 200.0 },
        { 1e20, 2, 1e20 },
    };
    for (const auto &c : cases) {
        const Variant r = RoundHalfUp(c.value, c.decimals);
        // Double inputs must come back as Double, and Currency inputs as Currency.
        EXPECT_EQ(r.kind(), Variant::Kind::Double);
        EXPECT_DOUBLE_EQ(r.toDouble(), c.expected) << c.value << " at " << c.decimals;
    }
    // Currency rounds in fixed point, so 2.675 is exact here.
    const Variant m = RoundHalfUp(money("2.675"), 2);
    ASSERT_EQ(m.kind(), Variant::Kind::Currency);
    EXPECT_EQ(m.toCurrency(), money("2.68"));
    EXPECT_EQ(RoundHalfUp(money("-1.25"), 1).toCurrency(), money("-1.2"));
    // At the largest Currency value, rounding to cents must stay within the fixed-point range.
    EXPECT_EQ(
        RoundHalfUp(money("922337203685477.5807"), 2).toCurrency(), money("922337203685477.58"));
}

TEST_P(NumberFormatting, RoundHalfEvenAndCutting)
{
    // A half goes to the even neighbour, on both sides of zero.
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-2.5, 0), -2.0);
    // A decimal count of -1 rounds to tens: 1234 becomes 1230.
    EXPECT_DOUBLE_EQ(RoundHalfEven(1234.0, -1), 1230.0);

    struct Case
    {
        Variant value;
        int decimals;
        double expected;
    };
    // CutDecimals truncates toward zero and never rounds. It reads 15 significant digits first, so
    // 0.1 + 0.2 counts as 0.3 and is not cut to 0.30. A negative count cuts to the whole number,
    // not to tens: 1234.5 gives 1234.
    const Case cases[] = {
        { 1.239, 2, 1.23 }, { -1.239, 2, -1.23 },
        { 0.1 + 0.2, 2, 0.3 }, // 0.30000000000000004 is 0.3 to 15 digits
        { 2.999, 0, 2.0 }, { 1.9999999, 2, 1.99 }, { money("20123456789"), 0, 20123456789.0 },
        { money("-7.12345"), 3, -7.123 }, { 1234.5, -1, 1234.0 }, // a negative count cuts to whole
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(CutDecimals(c.value, c.decimals), c.expected)
            << c.value.toText().toStdString() << " at " << c.decimals;
    EXPECT_DOUBLE_EQ(CutDecimals(regionalText("1.239"), 2), 1.23);
    // A text that is not a number counts as 0.
    EXPECT_DOUBLE_EQ(CutDecimals(Variant("abc"), 2), 0.0);
    // The decimal count 2.9 acts as 2.
    EXPECT_DOUBLE_EQ(TruncateDecimals(1.239, 2.9), 1.23);
}

TEST_P(NumberFormatting, TextToNumberReadsTheLeadingNumber)
{
    QString text = QStringLiteral("1.234,5");
    // With "," as the code, the text is first swapped in place to "1,234.5", and the reading stops
    // at the group ",", giving 1.
    EXPECT_DOUBLE_EQ(TextToDouble(text, ","), 1.0); // the group separator stops the reading
    EXPECT_EQ(text, "1,234.5");
    QString plain = QStringLiteral("12,5");
    EXPECT_DOUBLE_EQ(TextToDouble(plain, ","), 12.5);
    QString local = regionalText("  -3.75 kg");
    // Leading blanks are skipped and reading stops at the trailing unit text.
    EXPECT_DOUBLE_EQ(TextToDouble(local, "W"), -3.75);
    QString junk = QStringLiteral("abc");
    EXPECT_DOUBLE_EQ(TextToDouble(junk, "."), 0.0);
    QString huge = QStringLiteral("1e999");
    // An overflowing exponent yields 0 rather than infinity.
    EXPECT_DOUBLE_EQ(TextToDouble(huge, "."), 0.0);

    struct Case
    {
        const char *text;
        int32_t asLong;
        int16_t asInteger;
    };
    // Rounding to whole numbers sends halves to even: 2.5 gives 2 and 3.5 gives 4. A value outside
    // the target range gives 0, such as 40000 as a 16-bit integer or 1e10 as a long. An exponent
    // such as "1E3" is accepted.
    const Case cases[] = {
        { "2.5", 2, 2 },
        { "3.5", 4, 4 },
        { "-7.6", -8, -8 },
        { " 42abc", 42, 42 },
        { "abc", 0, 0 },
        { "40000", 40000, 0 },
        { "1e10", 0, 0 },
        { "", 0, 0 },
        { "1E3", 1000, 1000 },
        { "-32768", -32768, -32768 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextToLong(c.text), c.asLong) << c.text;
        EXPECT_EQ(TextToInteger(c.text), c.asInteger) << c.text;
    }
}

TEST_P(NumberFormatting, PictureTextToNumberFollowsThePicture)
{
    struct Case
    {
        const char *text, *picture;
        double expected;
    };
    // Literal characters of the picture are skipped when reading. "\\A" marks "A" as a literal, so
    // "A7" reads as 7, and an empty text reads as 0.
    const Case cases[] = {
        { "20-12345678-9", "##-########-0", 20123456789.0 },
        { "5", "##-########-0", 5.0 },
        { "20123456789", "###########", 20123456789.0 },
        { "1234.50", "######0.00", 1234.5 },
        { "1,234", "#,##0", 1234.0 },
        { "A0", "\\A0", 0.0 },
        { "A7", "\\A0", 7.0 },
        { "", "##-########-0", 0.0 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(QV_AXFUN::PictureTextToNumber(c.text, c.picture), c.expected) << c.text;
}

TEST_P(NumberFormatting, AFieldShowsNothingForAZeroItsPictureWouldWrapInSeparators)
{
    struct Case
    {
        Variant value;
        const char *picture, *shown;
    };
    // A zero under a picture with literal separators would show as bare separators such as "--0",
    // so ShownNumber gives an empty text instead. Pictures with only digit places, decimals or
    // grouping still show their zero.
    const Case cases[] = {
        { Currency(), "##-########-0;-#-########-0", "" },
        { Variant::longValue(0), "##-########-0", "" },
        { Currency::fromInt(20123456789), "##-########-0;-#-########-0", "20-12345678-9" },
        { Currency::fromInt(5), "##-########-0", "--5" },
        // Pictures without separators show their zero.
        { Currency(), "##########0;-#########0", "0" },
        { Currency(), "######0.00;-#####0.00", "0.00" },
        { Variant::longValue(0), "#,##0", "0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QV_AXFUN::ShownNumber(c.value, QString::fromLatin1(c.picture)),
            QString::fromLatin1(c.shown))
            << c.picture << " " << c.value.toText().toStdString();
}
