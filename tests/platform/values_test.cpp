/*
 * Tests the value types: Currency as a fixed-point amount held as a 64-bit count of
 * ten-thousandths, Date as a day number counted from 1899-12-30, Variant's conversions between
 * them, and the Spanish collation of names. The Currency tests trace text round trips, rounding at
 * the fifth decimal, exact sums, and overflow that is flagged and kept rather than wrapped. Date
 * tests check that the byte and text parsers agree, and the ordering test walks a list whose
 * neighbours must compare strictly in both directions.
 */
#include "platform/db/database.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "platform/values/spanish_order.h"
#include "platform/values/variant.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Currency, TextRoundTripAndExactSums)
{
    struct Case
    {
        const char *in;
        int64_t raw;
        const char *out;
    };
    // The raw value is the amount times 10000: 1234.5678 gives 12345678. A fifth decimal is
    // rounded away, so 1.23456 gives 12346 and reads back as 1.2346.
    const Case cases[] = {
        { "0", 0, "0" },
        { "1234.5678", 12345678, "1234.5678" },
        { "-0.5", -5000, "-0.5" },
        { "2.675", 26750, "2.675" },
        { "1.23456", 12346, "1.2346" },
        { "-1.23455", -12346, "-1.2346" },
        { "20123456789", 201234567890000, "20123456789" },
    };
    for (const auto &c : cases) {
        auto v = Currency::fromText(QString::fromLatin1(c.in));
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->raw(), c.raw) << c.in;
        EXPECT_EQ(v->toText(), QString::fromLatin1(c.out)) << c.in;
    }
    // Empty text, letters, two points, a doubled sign and a lone point are all rejected.
    for (const char *bad : { "", "abc", "1.2.3", "--1", "." })
        EXPECT_FALSE(Currency::fromText(QString::fromLatin1(bad)).has_value()) << bad;

    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += *Currency::fromText(QStringLiteral("0.1"));
    // Ten sums of 0.1 give exactly 1, because each 0.1 is the whole raw count 1000.
    EXPECT_EQ(sum, Currency::fromInt(1));
}

TEST(Currency, ProductsRoundHalfToEvenAndDivisionByZeroIsFlagged)
{
    // 0.0001 * 0.5 = 0.00005 -> 0.0000 (half to even), 0.0003 * 0.5 = 0.00015 -> 0.0002
    EXPECT_EQ((Currency::fromRaw(1) * Currency::fromRaw(5000)).raw(), 0);
    EXPECT_EQ((Currency::fromRaw(3) * Currency::fromRaw(5000)).raw(), 2);
    // 1000 × 0.015 is 15 with no fraction, and toText() writes it without a decimal point.
    EXPECT_EQ((Currency::fromInt(1000) * *Currency::fromText("0.015")).toText(), "15");
    bool byZero = false;
    // Division by zero yields a zero amount and reports it through the flag instead of failing.
    EXPECT_EQ(Currency::fromInt(7).dividedBy(Currency(), &byZero), Currency());
    EXPECT_TRUE(byZero);
    // 10 / 3 keeps four decimals: raw 33333, that is 3.3333.
    EXPECT_EQ(Currency::fromInt(10).dividedBy(Currency::fromInt(3)).raw(), 33333);
}

TEST(Currency, EveryParseAndOperationBeyondTheRangeIsAnOverflowNeverAWrappedAmount)
{
    const Currency max = Currency::fromRaw(Currency::MaxRaw);
    const auto read = [](const char *text) {
        bool beyond = false;
        const auto c = Currency::fromText(QString::fromLatin1(text), &beyond);
        return std::make_pair(c, beyond);
    };
    // The limit itself is readable: MaxRaw is written as 922337203685477.5807, the largest signed
    // 64-bit count in ten-thousandths.
    EXPECT_EQ(read("922337203685477.5807").first, max);
    EXPECT_EQ(read("-922337203685477.5807").first, -max);
    for (const char *beyond : { "922337203685477.5808", "922337203685477.9999", "922337203685478",
             "-922337203685477.5809", "123456789012345678901234567890" }) {
        SCOPED_TRACE(beyond);
        const auto [c, isBeyond] = read(beyond);
        EXPECT_FALSE(c.has_value());
        EXPECT_TRUE(isBeyond);
        // Converting the same text through Variant gives a Currency marked as overflow, not an
        // empty one.
        EXPECT_TRUE(Variant(QString::fromLatin1(beyond)).toCurrency().isOverflow());
    }
    // Text that is merely malformed is not flagged as beyond the range.
    EXPECT_FALSE(read("12a").second);
    // Rounding the fifth decimal up may cross the limit too.
    EXPECT_TRUE(read("922337203685477.58075").second);

    // 10^13 × 99 is 9.9 × 10^14 and 9 × 10^14 × 3 is 2.7 × 10^15, both past the limit of about
    // 9.22 × 10^14.
    const Currency fixed13 = Currency::fromInt(10000000000000LL);
    const Currency fixed9e14 = Currency::fromInt(900000000000000LL);
    const struct
    {
        const char *name;
        Currency result;
    } overflows[] = {
        { "fixed 10^13 times 99", fixed13 * 99 },
        { "9 x 10^14 times 3", fixed9e14 * 3 },
        { "sum", max + Currency::fromRaw(1) },
        { "difference", -max - Currency::fromRaw(1) },
        { "product", fixed9e14 * Currency::fromInt(2) },
        { "quotient", fixed9e14.dividedBy(*Currency::fromText(QStringLiteral("0.5"))) },
        { "negative product", -fixed9e14 * Currency::fromInt(2) },
        { "product by a negative", fixed9e14 * Currency::fromInt(-2) },
        { "negative quotient", (-fixed9e14).dividedBy(*Currency::fromText(QStringLiteral("0.5"))) },
        { "quotient by a negative",
            fixed9e14.dividedBy(*Currency::fromText(QStringLiteral("-0.5"))) },
        { "whole amount", Currency::fromInt(922337203685478LL) },
        { "double", Currency::fromDouble(1e16) },
        { "not a number", Currency::fromDouble(std::nan("")) },
        { "an overflow stays one", (fixed13 * 99 - fixed13) * Currency::fromRaw(1) },
    };
    // Each overflow converts to NaN as a double, and its text cannot be read back as an amount.
    for (const auto &o : overflows) {
        SCOPED_TRACE(o.name);
        EXPECT_TRUE(o.result.isOverflow());
        EXPECT_TRUE(std::isnan(o.result.toDouble()));
        EXPECT_FALSE(Currency::fromText(o.result.toText()).has_value());
    }
    // 10^13 × 92 = 9.2 × 10^14 is still under the limit and must come out exact.
    EXPECT_EQ(fixed13 * 92, Currency::fromInt(920000000000000LL));
    EXPECT_EQ(max - max, Currency());
    // Multiplying the limit by one must not be taken for an overflow.
    EXPECT_FALSE((max * Currency::fromInt(1)).isOverflow());
    // The negative end is as far as the positive one.
    EXPECT_EQ(-max * Currency::fromInt(1), -max);
    EXPECT_EQ((-max).dividedBy(Currency::fromInt(1)), -max);
    EXPECT_EQ(max * Currency::fromInt(-1), -max);
}

TEST(Date, DayNumbersEmptyDateAndIsoText)
{
    // Day 0 is 1899-12-30, so 1900-01-01 two days later is day 2.
    EXPECT_EQ(Date::fromYmd(1899, 12, 30)->dayNumber(), 0.0);
    EXPECT_EQ(Date::fromYmd(1900, 1, 1)->dayNumber(), 2.0);
    // The date 0100-01-01 is the empty date, with its own day number.
    EXPECT_EQ(Date::fromYmd(100, 1, 1)->dayNumber(), Date::EmptyDayNumber);
    EXPECT_TRUE(Date::fromYmd(100, 1, 1)->isEmpty());
    EXPECT_EQ(EmptyDate.toIso(), "0100-01-01");
    // 2023 is not a leap year, so February 29 is rejected.
    EXPECT_FALSE(Date::fromYmd(2023, 2, 29).has_value());

    const Date d = *Date::fromYmd(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(d.toIso(), "2024-02-29 13:05:09");
    // Writing and reading back ISO text gives the same text again.
    EXPECT_EQ(Date::fromIso(d.toIso())->toIso(), d.toIso());
    EXPECT_EQ(Date::fromIso("2024-02-29")->toIso(), "2024-02-29");
    EXPECT_FALSE(Date::fromIso("2024-02-30").has_value());
    // Before 1899-12-30 the time is the absolute fraction: -1.25 is 1899-12-29 06:00.
    EXPECT_EQ(Date(-1.25).toIso(), "1899-12-29 06:00:00");
}

TEST(Date, StoredBytesReadAsTheStoredText)
{
    // Valid, invalid and malformed samples alike: the byte parser must accept exactly what the
    // text parser accepts, with the same day number.
    for (const char *text : { "2024-02-29", "2024-02-30", "0100-01-01", "2024-03-05 12:30:15",
             "2024-03-05T12:30:15", "2024-03-05 24:00:00", "20a4-03-05", "2024/03/05", "2024-03-5",
             "", "2024-03-0\u00e9", " 2024-03-05", "2024-03-05 1:30:15x" }) {
        SCOPED_TRACE(text);
        const QByteArray bytes(text);
        const auto fromBytes = Date::fromIso(bytes.constData(), bytes.size());
        const auto fromText = Date::fromIso(QString::fromUtf8(bytes));
        ASSERT_EQ(fromBytes.has_value(), fromText.has_value());
        if (fromText) {
            EXPECT_EQ(fromBytes->dayNumber(), fromText->dayNumber());
        }
    }
    // The length argument covers exactly the 19 characters of the text.
    EXPECT_EQ(Date::fromIso("2024-03-05 12:30:15", 19)->toIso(), "2024-03-05 12:30:15");
}

TEST(Variant, NullAndEmptyConvertToZeroEmptyTextAndEmptyDate)
{
    // A default Variant and a null one convert the same way.
    for (const Variant &v : { Variant(), Variant::null() }) {
        EXPECT_EQ(v.toInt64(), 0);
        EXPECT_EQ(v.toText(), QString());
        EXPECT_TRUE(v.toDate().isEmpty());
        EXPECT_EQ(v.toCurrency(), Currency());
    }
    // Currency converts to an integer half to even (2.5 → 2, 3.5 → 4), while the double 8.6 simply
    // rounds to 9.
    EXPECT_EQ(Variant(Currency::fromRaw(25000)).toInt64(), 2); // 2.5 -> 2, half to even
    EXPECT_EQ(Variant(Currency::fromRaw(35000)).toInt64(), 4);
    EXPECT_EQ(Variant(8.6).toInt64(), 9);
    // An integer and a Currency of the same amount compare equal across types.
    EXPECT_TRUE(Variant(3) == Variant(Currency::fromInt(3)));
    // Null and empty convert alike but are not equal to each other.
    EXPECT_FALSE(Variant::null() == Variant());
}

TEST(SpanishOrder, NamesSortByTheSpanishAlphabetAsideCaseAndAccents)
{
    // Each name sorts before the next one.
    const QStringList ordered { "", " Z", "0 A", "A", "a b", "ABAD", "ábalos", "ABALOS B", "Abel",
        "Canto", "CAÑA", "Cañas", "LLANOS", "LUNA", "NUNEZ Z", "NUÑEZ", "ÑANDU", "ñu", "OCAMPO",
        "Perez", "PÉREZ", "PEREZA", "ÜBEDA", "URIBE", "ZAPATA", "{ROTULO}" };
    // Every neighbouring pair is checked in both orders, so the comparison must be strict and must
    // agree with itself when reversed.
    for (qsizetype i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(spanish_order::compare(ordered[i], ordered[i + 1]), 0)
            << ordered[i].toStdString() << " / " << ordered[i + 1].toStdString();
        EXPECT_GT(spanish_order::compare(ordered[i + 1], ordered[i]), 0)
            << ordered[i].toStdString() << " / " << ordered[i + 1].toStdString();
    }
    // Only case apart: the same name.
    EXPECT_EQ(spanish_order::compare(u"Ñandú Pérez", u"ÑANDÚ PÉREZ"), 0);
    // Accents are left aside only until all else is equal; then ÑANDU and ÑANDÚ still differ, as
    // Perez and PÉREZ do in the list.
    EXPECT_NE(spanish_order::compare(u"ÑANDU", u"ÑANDÚ"), 0);
}
