/*
 * Builds, formats, compares and shifts Date values, handing calendar arithmetic and picture
 * formatting to date_parts. YmdToDate is where a year, month and day are checked and turned into a
 * date; the time builder, DateOnly, AddToDateTime, EndOfMonth and the compact and ISO text readers
 * all rebuild through it. The text functions differ mainly in what a Null or empty date gives: an
 * empty text, a blanked picture or a fixed literal. SplitDatePicture resolves date and time kinds
 * into two pictures for the DateTimeToText functions and writes the kinds and picture back to the
 * caller.
 */
#include "runtime/format/qvdtfun_mod.h"

#include "runtime/format/date_parts.h"
#include "runtime/format/number_text.h"
#include "runtime/format/qv_strf_mod.h"

#include <cmath>

namespace qvdtfun_mod {

using date_parts::Parts;

namespace {

bool isNullOrEmptyDate(const Variant &value)
{
    return value.isNull() || value.toDate().isEmpty();
}

} // namespace

QString DateToText(const Variant &value, const QString &picture)
{
    if (value.isNull())
        return QString();
    // A picture beginning with "hh" still formats an empty-date value, so a time held on the empty
    // day can be shown; DateToTextPlain has no such exception.
    if (!picture.startsWith(QLatin1String("hh")) && value.toDate().isEmpty())
        return QString();
    return date_parts::format(value.toDate(), picture);
}

Date YmdToDate(const Variant &year, const Variant &month, const Variant &day, bool *yearOutOfRange)
{
    if (yearOutOfRange)
        *yearOutOfRange = false;
    const int64_t m = date_parts::wholeOf(month);
    const int64_t d = date_parts::wholeOf(day);
    int64_t y = date_parts::wholeOf(year);
    // Day and month are checked before the year, so an impossible day together with a bad year
    // gives the empty date without setting *yearOutOfRange.
    if (d <= 0 || m <= 0 || d > 31 || m > 12)
        return EmptyDate;
    // Years 0 to 99 are expanded by date_parts::fullYear before the leap-year test, so the test
    // sees the full year.
    if (y >= 0 && y <= 99)
        y = date_parts::fullYear(int(y));
    // Gregorian rule: 1900 is not a leap year and 2000 is, so 29 February 1900 gives the empty
    // date.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if ((m == 2 && (d > 29 || (d == 29 && !leap)))
        || ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30))
        return EmptyDate;
    // Negative years land here as well, since they skip the two-digit expansion.
    if (y < 100 || y > 9999) {
        if (yearOutOfRange)
            *yearOutOfRange = true;
        return EmptyDate;
    }
    return *Date::fromYmd(int(y), int(m), int(d));
}

Date YmdHmsToDateTime(const Variant &year, const Variant &month, const Variant &day,
    const Variant &hour, const Variant &minute, const Variant &second, bool *yearOutOfRange)
{
    const Date date = YmdToDate(year, month, day, yearOutOfRange);
    // Worked: 12, 30, 0 gives 45000 / 86400, about 0.5208 of a day. The time is combined even when
    // the date came back empty, putting it on the empty date's day.
    const double time = double(date_parts::wholeOf(hour) * 3600 + date_parts::wholeOf(minute) * 60
                            + date_parts::wholeOf(second))
        / 86400.0;
    return date_parts::withTime(date.dayNumber(), time);
}

Date DateOnly(const Variant &value)
{
    if (value.isNull())
        return EmptyDate;
    // Splitting and rebuilding from year, month and day is what drops the time.
    const Parts p = date_parts::split(value.toDate());
    return YmdToDate(p.year, p.month, p.day);
}

int MonthOf(Date date)
{
    return date.isEmpty() ? 0 : date_parts::split(date).month;
}

QString DateToTextPlain(const Variant &value, const QString &picture)
{
    if (isNullOrEmptyDate(value))
        return QString();
    return date_parts::format(value.toDate(), picture);
}

QString DateToTextBlank(const Variant &value, const QString &picture)
{
    const QString text = DateToTextPlain(value, picture);
    // For the empty date, "dd/mm/yyyy" gives "  /  /    ".
    return text.isEmpty() ? BlankDatePicture(picture) : text;
}

QString DateToTextEmptyLiteral(const Variant &value, const QString &picture)
{
    if (isNullOrEmptyDate(value))
        return QStringLiteral("01/01/100");
    return date_parts::format(value.toDate(), picture);
}

void SplitDatePicture(
    int &dateKind, int &timeKind, QString &picture, QString &datePicture, QString &timePicture)
{
    auto rightTrimmed = [](QString s) {
        while (!s.isEmpty() && s.back() == QLatin1Char(' '))
            s.chop(1);
        return s;
    };
    const qsizetype hh = picture.indexOf(QLatin1String("hh"));
    const bool ownTime = hh >= 0;
    if (ownTime) {
        // Everything from the first "hh" on becomes the time picture and overrides timeKind, which
        // is then left as the caller gave it.
        timePicture = rightTrimmed(picture.mid(hh));
        picture = rightTrimmed(picture.left(hh));
    } else {
        timePicture.clear();
    }
    // Both kinds 0 select the default: a date with a four-digit year and "hh:nn:ss".
    if (dateKind == 0 && timeKind == 0) {
        dateKind = 10;
        timeKind = 8;
    }
    if (dateKind == -1 || dateKind == 8) {
        datePicture = picture;
    } else if (dateKind == 0) {
        datePicture.clear();
    } else {
        // Any other date kind is forced to 10 and the year widened by two more "y": "dd/mm/yy"
        // becomes "dd/mm/yyyy" and "yy/mm/dd" becomes "yyyy/mm/dd".
        dateKind = 10;
        datePicture = picture.startsWith(QLatin1String("yy")) ? QStringLiteral("yy") + picture
                                                              : picture + QStringLiteral("yy");
    }
    if (ownTime)
        return;
    switch (timeKind) {
    // Kind -1 keeps the time picture cleared above and leaves timeKind at -1.
    case -1:
        return;
    case 0:
        timePicture.clear();
        break;
    case 2:
        timePicture = QStringLiteral("hh");
        break;
    case 5:
        timePicture = QStringLiteral("hh:nn");
        break;
    case 8:
        timePicture = QStringLiteral("hh:nn:ss");
        break;
    // Unknown time kinds fall back to "hh:nn:ss" and are rewritten to 8 for the caller.
    default:
        timePicture = QStringLiteral("hh:nn:ss");
        timeKind = 8;
        break;
    }
}

QString DateTimeToText(const Variant &value, int &dateKind, int &timeKind, QString &picture)
{
    QString datePicture, timePicture;
    SplitDatePicture(dateKind, timeKind, picture, datePicture, timePicture);
    // The combined picture is written back even for an empty value; trimmed drops the joining
    // blank when either part is empty.
    picture = (datePicture + QLatin1Char(' ') + timePicture).trimmed();
    if (isNullOrEmptyDate(value))
        return QString();
    return date_parts::format(value.toDate(), picture);
}

QString DateTimeToTextBlank(const Variant &value, int &dateKind, int &timeKind, QString &picture)
{
    QString datePicture, timePicture;
    SplitDatePicture(dateKind, timeKind, picture, datePicture, timePicture);
    picture = (datePicture + QLatin1Char(' ') + timePicture).trimmed();
    if (!isNullOrEmptyDate(value))
        return date_parts::format(value.toDate(), picture);
    // For an empty date that is not Null, the time part is still shown after the blanked date
    // picture; Null shows no time.
    const QString time
        = value.isNull() ? QString() : date_parts::format(value.toDate(), timePicture);
    if (datePicture.isEmpty())
        return time;
    return BlankDatePicture(datePicture) + QLatin1Char(' ') + time;
}

QString BlankDatePicture(const QString &picture)
{
    const QString blank = QStringLiteral(" ");
    // Each find is a single character, so every lower-case y, m and d is overwritten: "yyyy-mm-dd"
    // becomes "    -  -  ".
    QString s = qv_strf_mod::ReplaceChars(picture, QStringLiteral("y"), blank);
    s = qv_strf_mod::ReplaceChars(s, QStringLiteral("m"), blank);
    return qv_strf_mod::ReplaceChars(s, QStringLiteral("d"), blank);
}

bool CompareDateTimes(const Variant &first, const QString &op, Date second)
{
    double a = first.toDate().dayNumber();
    double b = second.dayNumber();
    // Before day 0 the time fraction runs backwards within a day.
    if (a < 0 && std::trunc(a) == std::trunc(b))
        std::swap(a, b);
    if (op == QLatin1String(">"))
        return a > b;
    if (op == QLatin1String("<"))
        return a < b;
    if (op == QLatin1String("="))
        return a == b;
    if (op == QLatin1String(">="))
        return a >= b;
    if (op == QLatin1String("<="))
        return a <= b;
    if (op == QLatin1String("<>"))
        return a != b;
    // Any other operator text gives false.
    return false;
}

Date DateAddKeepEmpty(const QString &interval, const Variant &number, Date date)
{
    // The sum is returned as date_parts::add gives it, without the whole-second rebuild and year
    // check that AddToDateTime applies.
    if (date.isEmpty())
        return date;
    return date_parts::add(interval, date_parts::wholeOf(number), date);
}

Date AddToDateTime(const QString &interval, const Variant &number, Date date)
{
    if (date.isEmpty())
        return EmptyDate;
    // Splitting and rebuilding keeps whole seconds only and sends the year through YmdToDate's
    // range check.
    const Parts p = date_parts::split(date_parts::add(interval, date_parts::wholeOf(number), date));
    return YmdHmsToDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

Date TimeFromEmptyDay(Date value)
{
    const double v = value.dayNumber();
    // Day 0 and the empty date both give day 0 at midnight; a negative value keeps only its time
    // fraction, which places that time on day 0.
    if (v == 0.0 || value.isEmpty())
        return Date(0.0);
    if (v >= 0)
        return value;
    return Date(value.timeFraction());
}

Date TimeToEmptyDay(Date value)
{
    // Values from day 1 on stay; smaller ones, day 0 times included, have their time fraction
    // subtracted from the empty day's number, e.g. 0.25 gives EmptyDayNumber - 0.25.
    if (value.dayNumber() >= 1.0)
        return value;
    return Date(Date::EmptyDayNumber - value.timeFraction());
}

Date EndOfMonth(const Variant &date)
{
    // Null counts as the empty date; a date in February 2024 gives the 29th at 23:59:59.
    const Date d = date.isNull() ? EmptyDate : date.toDate();
    if (d.isEmpty())
        return EmptyDate;
    const QDate q = d.toQDate();
    return YmdHmsToDateTime(q.year(), q.month(), q.daysInMonth(), 23, 59, 59);
}

namespace {

Variant piece(const QString &text, qsizetype from, qsizetype length)
{
    // mid clips at the end of the text, so a short text gives short or empty pieces.
    return Variant(number_text::leadingNumber(QStringView(text).mid(from, length)));
}

QString isoWithEmptyYear(const QString &text)
{
    // Year 1 would fall in YmdToDate's two-digit range and be expanded, so 0001-01-01 is rewritten
    // as 0100-01-01, keeping whatever follows the first ten characters.
    if (text.startsWith(QLatin1String("0001-01-01")))
        return QStringLiteral("0100-01-01") + text.mid(10);
    return text;
}

Date orDayZero(Date d, bool error)
{
    // Only the year flag leads to day 0: an impossible month or day still returns YmdToDate's
    // empty date, and a date-time with a bad year loses its time as well.
    return error ? Date(0.0) : d;
}

} // namespace

Date CompactTextToDate(const QString &text)
{
    bool error = false;
    // Fixed offsets: year at 0-3, month 4-5, day 6-7, and for date-times hour, minute and second
    // at 8, 10 and 12; "20240315" reads as 2024, 3, 15.
    const Date d = YmdToDate(piece(text, 0, 4), piece(text, 4, 2), piece(text, 6, 2), &error);
    return orDayZero(d, error);
}

Date CompactTextToDateTime(const QString &text)
{
    bool error = false;
    const Date d = YmdHmsToDateTime(piece(text, 0, 4), piece(text, 4, 2), piece(text, 6, 2),
        piece(text, 8, 2), piece(text, 10, 2), piece(text, 12, 2), &error);
    return orDayZero(d, error);
}

Date IsoTextToDate(const QString &text)
{
    const QString t = isoWithEmptyYear(text);
    bool error = false;
    // Offsets step over the separators without checking them: year at 0, month at 5, day at 8,
    // then hour, minute and second at 11, 14 and 17.
    const Date d = YmdToDate(piece(t, 0, 4), piece(t, 5, 2), piece(t, 8, 2), &error);
    return orDayZero(d, error);
}

Date IsoTextToDateTime(const QString &text)
{
    const QString t = isoWithEmptyYear(text);
    bool error = false;
    const Date d = YmdHmsToDateTime(piece(t, 0, 4), piece(t, 5, 2), piece(t, 8, 2), piece(t, 11, 2),
        piece(t, 14, 2), piece(t, 17, 2), &error);
    return orDayZero(d, error);
}

QString DateToCompactText(Date date)
{
    // Going through DateToText, an empty date gives an empty text.
    return DateToText(date, QStringLiteral("yyyymmdd"));
}

QString DateTimeToCompactText(Date date)
{
    return DateToText(date, QStringLiteral("yyyymmddhhnnss"));
}

} // namespace qvdtfun_mod
