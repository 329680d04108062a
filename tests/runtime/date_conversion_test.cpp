/*
 * Checks the date runtime's text and number conversions, each test running once per parameter of
 * the BothSeparators fixture. Test inputs are built with two local helpers: calendar dates through
 * Date::fromYmd, and bare times as offsets from Date::EmptyDayNumber. The tests then compare what
 * TextToDate, TextToDateAuto, DateToText and YmdToDate return, and every case table carries its
 * expected value and flag beside the input so a failure names the text and pattern.
 */
#include "both_separators.h"
#include "runtime/qv_stdfu_mod.h"
#include "runtime/qvdtfun_mod.h"

using namespace qv_stdfu_mod;
using namespace qvdtfun_mod;

namespace {

// Dereferences the result of Date::fromYmd without a check, so callers must pass a real calendar
// date.
Date ymd(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0)
{
    return *Date::fromYmd(y, m, d, hh, nn, ss);
}

Date onEmptyDay(int hh, int nn, int ss = 0)
{
    // A bare time is the empty day number minus the elapsed fraction of a day. For example, 22:30
    // is 81000 s, and 81000 / 86400 = 0.9375 is taken off.
    return Date(Date::EmptyDayNumber - (hh * 3600 + nn * 60 + ss) / 86400.0);
}

} // namespace

// Lets googletest print a Date in failure messages as its ISO text with the raw day number beside
// it.
inline void PrintTo(const Date &d, std::ostream *os)
{
    *os << d.toIso().toStdString() << " (" << d.dayNumber() << ")";
}

class DateConversion : public BothSeparators
{
};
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
    // Two-digit years pivot at 40, so 40 reads as 1940 and 39 as 2039. With a reference date, the
    // century is chosen against it: a reference of 10/05/1939 keeps 1939, and one a day later
    // gives 2039. Impossible dates or times give the empty date with flag -1. Blank masked or
    // empty text gives the empty date with flag 0, and AM/PM text becomes 24-hour time.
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
        // Starts at 99 so every case proves that TextToDate writes the flag.
        int flag = 99;
        const Date d = TextToDate(c.text, c.pattern, c.reference, flag);
        EXPECT_EQ(d, c.expected) << "[" << c.text << "] " << c.pattern;
        EXPECT_EQ(flag, c.flag) << "[" << c.text << "] " << c.pattern;
    }
}

TEST_P(DateConversion, TextToDateBeforeDayZeroSubtractsTheTime)
{
    int flag = 0;
    const Date d = TextToDate("01/01/1899 06:00", "dd/mm/yyyy hh:nn", EmptyDate, flag);
    EXPECT_EQ(flag, 0);
    // 06:00 before day zero lies 0.25 below the date's day number, not above it, and DateToText
    // reads the same text back.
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
    // The pattern argument is rewritten to the layout the text really has, in upper case for date
    // parts. For example, "1/2/16" keeps two year digits, a bare "16" is read as an hour, and a
    // trailing time after an ISO date is dropped. An invalid date still rewrites the pattern.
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
    // NowText round-trips through the ISO pattern to exactly today, so its time part is not kept.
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
    // These cases show that "mm" after an hour means minutes and a backslash quotes a separator.
    // The empty date and a null Variant print as "". A time built on the empty day still prints
    // its date part, because its day number differs from the empty date.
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
    // Year 100 is the empty date, so it gives an empty result without being out of range. Only
    // 10000 and -5 raise the flag.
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
        // Starts as the opposite of the expected flag, so each case proves that YmdToDate writes
        // it.
        bool outOfRange = !c.outOfRange;
        EXPECT_EQ(YmdToDate(c.y, c.m, c.d, &outOfRange), c.expected)
            << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_TRUE(YmdToDate(100, 1, 1).isEmpty()); // the empty date itself
    // The parts may come as Variants of text, double or integer and are converted before the date
    // is built.
    EXPECT_EQ(YmdToDate(Variant("2016"), Variant(3.0), Variant::integer(5)), ymd(2016, 3, 5));
}
