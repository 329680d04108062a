/*
 * Tests the date helpers: reading text against a picture, writing dates by picture, building and
 * splitting dates, comparing, adding intervals, and naming months and days. Through
 * BothSeparators, every suite runs twice, once with a decimal comma and once with a decimal point,
 * so each expected result must hold under either regional setting. A Date wraps a day number.
 * Date::EmptyDayNumber marks the empty date, which the tests expect to print as 01/01/100, and a
 * time read without a date is stored on that empty day. Most tests walk a table of cases in a
 * loop, and each failure message carries the input.
 */
#include "both_separators.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"

using namespace qv_stdfu_mod;
using namespace qvdtfun_mod;

namespace {

// Dereferences the optional result without checking it, so this helper is only for parts the tests
// know to be valid.
Date ymd(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0)
{
    return *Date::fromYmd(y, m, d, hh, nn, ss);
}

// The time of day is subtracted from the empty day number, not added: 06:00 is 21600 seconds, or
// 0.25 days, giving EmptyDayNumber - 0.25, the form the later tests expect for times read without
// a date.
Date onEmptyDay(int hh, int nn, int ss = 0)
{
    return Date(Date::EmptyDayNumber - (hh * 3600 + nn * 60 + ss) / 86400.0);
}

} // namespace

// Prints a Date as its ISO text followed by its raw day number, so failures that differ only by a
// fraction of a day are visible.
inline void PrintTo(const Date &d, std::ostream *os)
{
    *os << d.toIso().toStdString() << " (" << d.dayNumber() << ")";
}

class DateConversion : public BothSeparators
{
};
// Runs every DateConversion test under both separator settings.
KOLVA_UNDER_BOTH_SEPARATORS(DateConversion);

TEST_P(DateConversion, TextToDateReadsAgainstThePattern)
{
    struct Case
    {
        const char *text, *pattern;
        Date reference;
        Date expected;
        int flag;
    };
    // The flag is 0 for good or blank text and -1 for bad text. Two-digit years split at 40: 40
    // reads as 1940 and 39 as 2039. A four-digit pattern given only two digits keeps 1939 when the
    // reference is 10/05/1939 but moves to 2039 when the reference is one day later. With 12-hour
    // suffixes, 12 AM becomes hour 0 and 12 PM stays 12. Unpadded parts are accepted for a date
    // alone but refused once a time follows.
    const Case cases[] = {
        { "1/2/16", "dd/mm/yyyy", EmptyDate, ymd(2016, 2, 1), 0 },
        { "01/02/40", "dd/mm/yy", EmptyDate, ymd(1940, 2, 1), 0 },
        { "01/02/39", "dd/mm/yy", EmptyDate, ymd(2039, 2, 1), 0 },
        { "10/05/39", "dd/mm/yyyy", ymd(1939, 5, 10), ymd(1939, 5, 10), 0 },
        { "10/05/39", "dd/mm/yyyy", ymd(1939, 5, 11), ymd(2039, 5, 10), 0 },
        { "29/02/2015", "dd/mm/yyyy", EmptyDate, EmptyDate, -1 },
        { "29/02/2016", "dd/mm/yyyy", EmptyDate, ymd(2016, 2, 29), 0 },
        { "31/04/2016", "dd/mm/yyyy", EmptyDate, EmptyDate, -1 },
        { "32/01/2016", "dd/mm/yyyy", EmptyDate, EmptyDate, -1 },
        { "01/13/2016", "dd/mm/yyyy", EmptyDate, EmptyDate, -1 },
        { "01/02/2016", "dd/mm/yy", EmptyDate, EmptyDate,
            -1 }, // four digits in a two-digit pattern
        { "  /  /    ", "dd/mm/yyyy", EmptyDate, EmptyDate, 0 },
        { "", "dd/mm/yyyy", EmptyDate, EmptyDate, 0 },
        { "10:30 PM", "hh:nn", EmptyDate, onEmptyDay(22, 30), 0 },
        { "12:15 AM", "hh:nn", EmptyDate, onEmptyDay(0, 15), 0 },
        { "12:30 PM", "hh:nn", EmptyDate, onEmptyDay(12, 30), 0 },
        { "10:30", "HH:NN", EmptyDate, onEmptyDay(10, 30), 0 },
        { "25:00", "hh:nn", EmptyDate, EmptyDate, -1 },
        { "10:60", "hh:nn", EmptyDate, EmptyDate, -1 },
        { "05/03/2016 14:30", "dd/mm/yyyy hh:nn", EmptyDate, ymd(2016, 3, 5, 14, 30), 0 },
        { "5/3/2016 9:05", "dd/mm/yyyy hh:nn", EmptyDate, EmptyDate, -1 },
        { "2016-05-07", "yyyy-mm-dd", EmptyDate, ymd(2016, 5, 7), 0 },
        { "20160507", "yyyymmdd", EmptyDate, ymd(2016, 5, 7), 0 },
        { " 7.5.2016 ", "DD.MM.YYYY", EmptyDate, ymd(2016, 5, 7), 0 },
    };
    for (const auto &c : cases) {
        // Seeded with 99 so each case passes only if TextToDate writes the flag.
        int flag = 99;
        const Date d = TextToDate(c.text, c.pattern, c.reference, flag);
        EXPECT_EQ(d, c.expected) << "[" << c.text << "] " << c.pattern;
        EXPECT_EQ(flag, c.flag) << "[" << c.text << "] " << c.pattern;
    }
}

TEST_P(DateConversion, TextToDateBeforeDayZeroSubtractsTheTime)
{
    int flag = 0;
    // Before the empty day the time is still subtracted: 06:00 on 01/01/1899 is that day's number
    // minus 0.25, and writing it back gives 06:00 again.
    const Date d = TextToDate("01/01/1899 06:00", "dd/mm/yyyy hh:nn", EmptyDate, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(d.dayNumber(), ymd(1899, 1, 1).dayNumber() - 0.25);
    EXPECT_EQ(DateToText(d, "dd/mm/yyyy hh:nn"), "01/01/1899 06:00");
}

TEST_P(DateConversion, TextToDateAutoFitsThePattern)
{
    struct Case
    {
        const char *text, *pattern;
        Date expected;
        int flag;
        const char *patternAfter;
    };
    // TextToDateAuto rewrites the pattern to fit the text. A four-digit year widens yy to YYYY,
    // and date patterns come back upper-cased. A bare number or an h:mm text yields a lower-case
    // time pattern, with the value placed on the empty day. The time after an ISO date is dropped,
    // and an impossible day still rewrites the pattern but returns EmptyDate with flag -1.
    const Case cases[] = {
        { "01/01/2016", "dd/mm/yy", ymd(2016, 1, 1), 0, "DD/MM/YYYY" },
        { "1/2/2016", "dd/mm/yy", ymd(2016, 2, 1), 0, "DD/MM/YYYY" },
        { "1/2/16", "dd/mm/yy", ymd(2016, 2, 1), 0, "DD/MM/YY" },
        { "16", "dd/mm/yy", onEmptyDay(16, 0), 0, "hh" },
        { "9:05", "dd/mm/yy", onEmptyDay(9, 5), 0, "hh:nn" },
        { "2016-05-07 10:30:00", "yyyy-mm-dd", ymd(2016, 5, 7), 0, "YYYY-MM-DD" },
        { "2016-05-07", "yyyy-mm-dd", ymd(2016, 5, 7), 0, "YYYY-MM-DD" },
        { "01022016", "ddmmyy", ymd(2016, 2, 1), 0, "DDMMYYYY" },
        { "31/02/2016", "dd/mm/yy", EmptyDate, -1, "DD/MM/YYYY" },
    };
    for (const auto &c : cases) {
        QString pattern = QString::fromLatin1(c.pattern);
        int flag = 99;
        EXPECT_EQ(TextToDateAuto(c.text, pattern, flag), c.expected) << c.text;
        EXPECT_EQ(flag, c.flag) << c.text;
        EXPECT_EQ(pattern, QString::fromLatin1(c.patternAfter)) << c.text;
    }
    // NowText carries a time, which the ISO pattern drops, so the result must equal today with
    // flag 0.
    const QString now = NowText();
    QString iso = QStringLiteral("yyyy-mm-dd");
    int flag = -1;
    EXPECT_EQ(TextToDateAuto(now, iso, flag), Date::today()) << now.toStdString();
    EXPECT_EQ(flag, 0);
}

TEST_P(DateConversion, DateToTextByPicture)
{
    const Date d = ymd(2016, 3, 5, 14, 7, 9);
    struct Case
    {
        Variant value;
        const char *picture, *expected;
    };
    // mm reads as minutes right after an hour field and as the month elsewhere. A backslash
    // escapes a separator, and a single d or m prints without padding. A null Variant prints
    // nothing, like EmptyDate.
    const Case cases[] = {
        { d, "dd/mm/yyyy", "05/03/2016" },
        { d, "dd/mm/yy", "05/03/16" },
        { d, "yyyy-mm-dd", "2016-03-05" },
        { d, "yyyymmdd", "20160305" },
        { d, "yyyymmddhhnnss", "20160305140709" },
        { d, "hh:nn", "14:07" },
        { d, "hh:nn:ss", "14:07:09" },
        { d, "hh:mm:ss", "14:07:09" }, // "mm" after an hour is minutes
        { d, "mm/dd/yy", "03/05/16" },
        { d, "mm/dd/yyyy", "03/05/2016" },
        { d, "yyyy-MM-dd hh\\:nn\\:ss", "2016-03-05 14:07:09" },
        { d, "d/m/yyyy", "5/3/2016" },
        { ymd(1999, 12, 31), "dd/mm/yyyy", "31/12/1999" },
        { EmptyDate, "dd/mm/yyyy", "" },
        { onEmptyDay(10, 30), "hh:nn", "10:30" },
        { onEmptyDay(10, 30), "dd/mm/yyyy hh:nn", "01/01/100 10:30" }, // not exactly the empty date
        { Variant::null(), "hh:nn", "" },
        { ymd(2016, 1, 1, 23, 59, 59), "hh:nn:ss", "23:59:59" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateToText(c.value, c.picture), QString::fromUtf8(c.expected)) << c.picture;
}

TEST_P(DateConversion, YmdToDateWithTwoDigitYearsAndBadParts)
{
    struct Case
    {
        int y, m, d;
        Date expected;
        bool outOfRange;
    };
    // Impossible calendar days give EmptyDate without setting the out-of-range flag; only years
    // such as 10000 and -5 set it. Two-digit years follow the same split at 40 (15 gives 2015, 99
    // gives 1999), and year 100 itself is the empty date. Century leap rules apply: 1900-02-29 is
    // refused and 2000-02-29 accepted.
    const Case cases[] = {
        { 15, 2, 29, EmptyDate, false },
        { 16, 2, 29, ymd(2016, 2, 29), false },
        { 99, 12, 31, ymd(1999, 12, 31), false },
        { 39, 1, 1, ymd(2039, 1, 1), false },
        { 40, 1, 1, ymd(1940, 1, 1), false },
        { 2016, 4, 31, EmptyDate, false },
        { 2016, 0, 1, EmptyDate, false },
        { 2016, 13, 1, EmptyDate, false },
        { 2016, 1, 0, EmptyDate, false },
        { 1900, 2, 29, EmptyDate, false },
        { 2000, 2, 29, ymd(2000, 2, 29), false },
        { 100, 1, 1, EmptyDate, false },
        { 10000, 1, 1, EmptyDate, true },
        { -5, 1, 1, EmptyDate, true },
        { 9999, 12, 31, ymd(9999, 12, 31), false },
    };
    for (const auto &c : cases) {
        // Seeded with the opposite of the expected value, so each case proves YmdToDate writes the
        // flag.
        bool outOfRange = !c.outOfRange;
        EXPECT_EQ(YmdToDate(c.y, c.m, c.d, &outOfRange), c.expected)
            << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_TRUE(YmdToDate(100, 1, 1).isEmpty()); // the empty date itself
    // The Variant overload accepts text, double and integer parts and converts them before
    // building the date.
    EXPECT_EQ(YmdToDate(Variant("2016"), Variant(3.0), Variant::integer(5)), ymd(2016, 3, 5));
}

TEST_P(DateConversion, PatternHelpers)
{
    QString text = QStringLiteral("1/2/2016 7:5");
    QString pattern = QStringLiteral("dd/mm/yyyy hh:nn");
    // Separators are removed from both the text and the pattern, and each part is zero-padded to
    // its pattern width.
    NormalizeDateText(text, pattern);
    // Blanks go before the padding, so the one-digit hour joins the year.
    EXPECT_EQ(text, "01022016705");
    EXPECT_EQ(pattern, "ddmmyyyyhhnn");
    QString t2 = QStringLiteral("7:5");
    QString p2 = QStringLiteral("hh:nn");
    NormalizeDateText(t2, p2);
    // With no blanks in the text, each time part is padded to two digits.
    EXPECT_EQ(t2, "0705");
    // Only leading blanks and separators are stripped: the trailing slash stays, and a text made
    // only of separators becomes empty.
    EXPECT_EQ(TrimDateSeparators(" / -12/"), "12/");
    EXPECT_EQ(TrimDateSeparators("  /  /    "), "");
    int found = 0;
    // Returns the number at the field's place in the pattern, and sets found to -1 when the
    // pattern has that field and 0 when it lacks it, as with the hour here.
    EXPECT_DOUBLE_EQ(ReadPatternField("01022016", "DDMMYYYY", "MM", found), 2.0);
    EXPECT_EQ(found, -1);
    EXPECT_DOUBLE_EQ(ReadPatternField("01022016", "DDMMYYYY", "HH", found), 0.0);
    EXPECT_EQ(found, 0);

    struct Case
    {
        const char *text, *expected;
    };
    // A one- or two-digit hour with optional minutes and seconds gives a time pattern, even with a
    // trailing am, pm or letter. A single digit, a text with slashes, or plain letters gives an
    // empty pattern.
    const Case times[] = {
        { "10:30:15", "hh:nn:ss" },
        { " 9:05 ", "hh:nn" },
        { "16", "hh" },
        { "10 pm", "hh" },
        { "10A", "hh" },
        { "1", "" },
        { "01/02/16", "" },
        { "abc", "" },
    };
    for (const auto &c : times)
        EXPECT_EQ(TimePattern(c.text), QString::fromLatin1(c.expected)) << c.text;

    QString p = QStringLiteral("dd/mm/yyyy");
    // IsDateText gives 1 for a valid date, and IsDateTimeText gives 0 for month 13.
    EXPECT_EQ(IsDateText("31/12/2016", p), 1);
    p = QStringLiteral("dd/mm/yyyy");
    EXPECT_EQ(IsDateTimeText("31/13/2016", p), 0);
}

TEST_P(DateConversion, BuildingAndSplittingDates)
{
    EXPECT_EQ(YmdHmsToDateTime(2016, 3, 5, 14, 30, 0), ymd(2016, 3, 5, 14, 30));
    // Year 100 is the empty day, so 06:00 on it is stored as EmptyDayNumber - 0.25, the same form
    // onEmptyDay builds.
    EXPECT_DOUBLE_EQ(YmdHmsToDateTime(100, 1, 1, 6, 0, 0).dayNumber(), Date::EmptyDayNumber - 0.25);
    EXPECT_EQ(DateOnly(ymd(2016, 3, 5, 14, 30)), ymd(2016, 3, 5));
    EXPECT_EQ(DateOnly(Variant::null()), EmptyDate);
    EXPECT_EQ(MonthOf(EmptyDate), 0);
    EXPECT_EQ(MonthOf(ymd(2016, 11, 30)), 11);
    // Counts whole years only: one day short of the anniversary gives 15, and the anniversary
    // itself gives 16.
    EXPECT_EQ(YearsBetween(ymd(2000, 5, 10), ymd(2016, 5, 9)), 15);
    EXPECT_EQ(YearsBetween(ymd(2000, 5, 10), ymd(2016, 5, 10)), 16);
    // Returns the last second of the month, including the leap day in 2016.
    EXPECT_EQ(EndOfMonth(ymd(2016, 2, 10)), ymd(2016, 2, 29, 23, 59, 59));
    EXPECT_EQ(EndOfMonth(ymd(2015, 12, 31)), ymd(2015, 12, 31, 23, 59, 59));
    EXPECT_EQ(EndOfMonth(EmptyDate), EmptyDate);
}

TEST_P(DateConversion, DateTextVariants)
{
    const Date d = ymd(2016, 3, 5, 14, 7, 9);
    EXPECT_EQ(DateToTextPlain(d, "dd/mm/yyyy"), "05/03/2016");
    EXPECT_EQ(DateToTextPlain(onEmptyDay(10, 0), "hh:nn"), "10:00");
    EXPECT_EQ(DateToTextPlain(EmptyDate, "hh:nn"), ""); // no exception for "hh"
    // For the empty date, DateToTextBlank writes the picture with its digits as blanks, while
    // DateToTextEmptyLiteral writes 01/01/100 for both the empty date and null.
    EXPECT_EQ(DateToTextBlank(EmptyDate, "dd/mm/yyyy"), "  /  /    ");
    EXPECT_EQ(DateToTextBlank(d, "dd/mm/yyyy"), "05/03/2016");
    EXPECT_EQ(DateToTextEmptyLiteral(EmptyDate, "dd/mm/yyyy"), "01/01/100");
    EXPECT_EQ(DateToTextEmptyLiteral(Variant::null(), "dd/mm/yyyy"), "01/01/100");
    EXPECT_EQ(DateToTextEmptyLiteral(d, "dd/mm/yy"), "05/03/16");
    EXPECT_EQ(BlankDatePicture("dd/mm/yyyy"), "  /  /    ");
    // yyyy and dd become blanks, but the upper-case MM is kept as written.
    EXPECT_EQ(BlankDatePicture("yyyy-MM-dd"), "    -MM-  ");
    EXPECT_EQ(DateToCompactText(d), "20160305");
    EXPECT_EQ(DateTimeToCompactText(d), "20160305140709");
    EXPECT_EQ(DateToCompactText(EmptyDate), "");
    const QString now = NowText();
    EXPECT_TRUE(QDateTime::fromString(now, "yyyy-MM-dd HH:mm:ss").isValid()) << now.toStdString();
}

TEST_P(DateConversion, DateAndTimeByKinds)
{
    struct Case
    {
        int dateKind, timeKind;
        const char *picture;
        const char *datePicture, *timePicture, *pictureAfter;
        int dateKindAfter, timeKindAfter;
    };
    // A kind of -1 keeps that half as the picture gives it, and a time kind of -1 leaves both
    // split pictures empty. Kinds of 0 are replaced, as the after columns show. The last case
    // shows the blanks around the two halves being dropped and the stored picture reduced to its
    // date part.
    const Case cases[] = {
        { 0, 0, "dd/mm/yy", "dd/mm/yyyy", "hh:nn:ss", "dd/mm/yy", 10, 8 },
        { -1, 5, "dd/mm/yy", "dd/mm/yy", "hh:nn", "dd/mm/yy", -1, 5 },
        { 8, 2, "dd/mm/yyyy", "dd/mm/yyyy", "hh", "dd/mm/yyyy", 8, 2 },
        { 3, 7, "yy/mm/dd", "yyyy/mm/dd", "hh:nn:ss", "yy/mm/dd", 10, 8 },
        { 0, -1, "dd/mm/yyyy", "", "", "dd/mm/yyyy", 0, -1 },
        { -1, 0, "dd/mm/yyyy  hh:nn ", "dd/mm/yyyy", "hh:nn", "dd/mm/yyyy", -1, 0 },
    };
    for (const auto &c : cases) {
        int dk = c.dateKind, tk = c.timeKind;
        QString picture = QString::fromLatin1(c.picture);
        QString datePicture, timePicture;
        SplitDatePicture(dk, tk, picture, datePicture, timePicture);
        EXPECT_EQ(datePicture, QString::fromLatin1(c.datePicture)) << c.picture;
        EXPECT_EQ(timePicture, QString::fromLatin1(c.timePicture)) << c.picture;
        EXPECT_EQ(picture, QString::fromLatin1(c.pictureAfter)) << c.picture;
        EXPECT_EQ(dk, c.dateKindAfter) << c.picture;
        EXPECT_EQ(tk, c.timeKindAfter) << c.picture;
    }

    const Date d = ymd(2016, 3, 5, 14, 7, 9);
    int dk = 0, tk = 0;
    QString picture = QStringLiteral("dd/mm/yy");
    // The date and time pictures are joined with a space, and the joined picture is stored back
    // into picture.
    EXPECT_EQ(DateTimeToText(d, dk, tk, picture), "05/03/2016 14:07:09");
    EXPECT_EQ(picture, "dd/mm/yyyy hh:nn:ss");
    dk = -1, tk = 5, picture = QStringLiteral("dd/mm/yy");
    EXPECT_EQ(DateTimeToText(EmptyDate, dk, tk, picture), "");
    dk = -1, tk = 5, picture = QStringLiteral("dd/mm/yy");
    // In the blank variant, a time on the empty day prints its date as 01/01/00 under yy, while
    // EmptyDate prints a blank date but a zero time; with date kind 0, only the time appears.
    EXPECT_EQ(DateTimeToTextBlank(onEmptyDay(9, 30), dk, tk, picture), "01/01/00 09:30");
    dk = -1, tk = 5, picture = QStringLiteral("dd/mm/yy");
    EXPECT_EQ(DateTimeToTextBlank(EmptyDate, dk, tk, picture), "  /  /   00:00");
    dk = 0, tk = 5, picture = QStringLiteral("dd/mm/yy");
    EXPECT_EQ(DateTimeToTextBlank(EmptyDate, dk, tk, picture), "00:00");
    dk = -1, tk = 5, picture = QStringLiteral("dd/mm/yy");
    EXPECT_EQ(DateTimeToTextBlank(d, dk, tk, picture), "05/03/16 14:07");
}

TEST_P(DateConversion, ComparingAndMovingDates)
{
    // The operator is passed as text, and times on the empty day compare by their time of day even
    // though their day numbers run downward.
    EXPECT_TRUE(CompareDateTimes(onEmptyDay(10, 0), ">", onEmptyDay(9, 0)));
    EXPECT_FALSE(CompareDateTimes(onEmptyDay(10, 0), "<", onEmptyDay(9, 0)));
    EXPECT_TRUE(CompareDateTimes(ymd(2016, 1, 1, 10, 0), ">", ymd(2016, 1, 1, 9, 0)));
    EXPECT_TRUE(CompareDateTimes(ymd(2016, 1, 2), ">=", ymd(2016, 1, 1)));
    EXPECT_TRUE(CompareDateTimes(ymd(2016, 1, 1), "=", ymd(2016, 1, 1)));
    EXPECT_TRUE(CompareDateTimes(ymd(2016, 1, 1), "<>", ymd(2016, 1, 2)));
    EXPECT_TRUE(CompareDateTimes(ymd(2016, 1, 1), "<=", ymd(2016, 1, 1)));
    // The spelling "=>" gives false for equal dates, unlike ">=".
    EXPECT_FALSE(CompareDateTimes(ymd(2016, 1, 1), "=>", ymd(2016, 1, 1)));

    struct Case
    {
        const char *interval;
        int number;
        Date from, expected;
    };
    // Adding months or years clamps to the last day of the month: 31 Jan 2016 plus one month is 29
    // Feb, and 29 Feb 2016 plus a year is 28 Feb 2017. Hours added on the empty day move the time
    // forward, and EmptyDate stays empty. Both helpers must agree on every case.
    const Case cases[] = {
        { "yyyy", 1, ymd(2016, 2, 29), ymd(2017, 2, 28) },
        { "m", 1, ymd(2016, 1, 31), ymd(2016, 2, 29) },
        { "q", -1, ymd(2016, 5, 15, 8, 0), ymd(2016, 2, 15, 8, 0) },
        { "d", 10, ymd(2016, 12, 25), ymd(2017, 1, 4) },
        { "ww", 2, ymd(2016, 1, 1), ymd(2016, 1, 15) },
        { "h", 3, ymd(2016, 1, 1, 22, 0), ymd(2016, 1, 2, 1, 0) },
        { "n", -30, ymd(2016, 1, 1, 0, 10), ymd(2015, 12, 31, 23, 40) },
        { "s", 59, ymd(2016, 1, 1), ymd(2016, 1, 1, 0, 0, 59) },
        { "h", 2, onEmptyDay(6, 0), onEmptyDay(8, 0) },
        { "d", 5, EmptyDate, EmptyDate },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AddToDateTime(c.interval, c.number, c.from), c.expected) << c.interval;
        EXPECT_EQ(DateAddKeepEmpty(c.interval, c.number, c.from), c.expected) << c.interval;
    }

    // TimeFromEmptyDay maps a time on the empty day to a plain fraction of a day (06:00 gives
    // 0.25), turns EmptyDate into 0, and leaves real dates alone; TimeToEmptyDay does the reverse.
    EXPECT_EQ(TimeFromEmptyDay(EmptyDate), Date(0.0));
    EXPECT_EQ(TimeFromEmptyDay(Date(0.0)), Date(0.0));
    EXPECT_EQ(TimeFromEmptyDay(ymd(2016, 1, 1, 12, 0)), ymd(2016, 1, 1, 12, 0));
    EXPECT_DOUBLE_EQ(TimeFromEmptyDay(onEmptyDay(6, 0)).dayNumber(), 0.25);
    EXPECT_DOUBLE_EQ(TimeToEmptyDay(Date(0.25)).dayNumber(), Date::EmptyDayNumber - 0.25);
    EXPECT_EQ(TimeToEmptyDay(ymd(2016, 1, 1)), ymd(2016, 1, 1));
}

TEST_P(DateConversion, CompactAndIsoTexts)
{
    struct Case
    {
        Date (*read)(const QString &);
        const char *text;
        Date expected;
    };
    // Invalid days such as 29 Feb 2015 read as EmptyDate. In ISO text, year 1 and year 100 both
    // read as empty, and a time in year 1 lands on the empty day.
    const Case cases[] = {
        { CompactTextToDate, "20160305", ymd(2016, 3, 5) },
        { CompactTextToDate, "20150229", EmptyDate },
        { CompactTextToDate, "99990101", ymd(9999, 1, 1) },
        { CompactTextToDate, "", EmptyDate },
        { CompactTextToDateTime, "20160305143005", ymd(2016, 3, 5, 14, 30, 5) },
        { IsoTextToDate, "2016-03-05", ymd(2016, 3, 5) },
        { IsoTextToDate, "0001-01-01", EmptyDate },
        { IsoTextToDate, "0100-01-01", EmptyDate },
        { IsoTextToDateTime, "2016-03-05 14:30:05", ymd(2016, 3, 5, 14, 30, 5) },
        { IsoTextToDateTime, "0001-01-01 10:30:00", onEmptyDay(10, 30) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST_P(DateConversion, MonthAndDayNames)
{
    const Date d = ymd(2016, 3, 5); // a Saturday
    struct Case
    {
        int kind;
        const char *language, *expected, *languageAfter;
    };
    // The language code is upper-cased in place. Kind 1 gives the weekday, and kinds 0 and 2 give
    // the month. An empty code yields English and stays empty.
    const Case cases[] = {
        { 1, "spa", "Sábado", "SPA" },
        { 2, "SPA", "Marzo", "SPA" },
        { 1, "ITA", "Sabato", "ITA" },
        { 0, "ita", "Marzo", "ITA" },
        { 1, "POR", "Sabado", "POR" },
        { 2, "POR", "Março", "POR" },
        { 1, "ENG", "Saturday", "ENG" },
        { 2, "", "March", "" },
        { 1, "chs", "星期六", "CHS" },
        { 2, "CHT", "三月", "CHT" },
    };
    for (const auto &c : cases) {
        QString language = QString::fromLatin1(c.language);
        EXPECT_EQ(MonthOrDayName(c.kind, d, language), QString::fromUtf8(c.expected)) << c.language;
        EXPECT_EQ(language, QString::fromLatin1(c.languageAfter));
    }
    QString spa = QStringLiteral("SPA");
    EXPECT_EQ(MonthOrDayName(1, ymd(2016, 3, 6), spa), "Domingo");
    // The empty date has no weekday name.
    EXPECT_EQ(MonthOrDayName(1, EmptyDate, spa), "");
}
