/*
 * Splits day-number dates into calendar parts. The date becomes a linear count of seconds from day
 * 0, that count is floored into a day and a second of that day, and QDate handles the calendar
 * through Julian day numbers. format writes those parts by a picture of letter runs. add moves a
 * date either by calendar intervals on a QDate or by time intervals on the seconds count.
 */
#include "runtime/format/date_parts.h"

#include <cmath>

namespace date_parts {

namespace {

constexpr int64_t SecondsPerDay = 86400;

// Rounds toward minus infinity, so a time before day 0 lands in the right day: floorDiv(-1, 86400)
// is -1, while -1/86400 is 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Real time in seconds from day 0, whatever the sign convention of the day number.
int64_t linearSeconds(Date date)
{
    // Rounding to whole seconds can carry a time just under a full day into second 86400, which is
    // the next day.
    int64_t secs = std::llround(date.timeFraction() * double(SecondsPerDay));
    return date.wholeDay() * SecondsPerDay + secs;
}

Date fromLinearSeconds(int64_t s)
{
    const int64_t day = floorDiv(s, SecondsPerDay);
    const double time = double(s - day * SecondsPerDay) / double(SecondsPerDay);
    return withTime(double(day), time);
}

void appendNumber(QString &out, int value, int width)
{
    out += QString::number(value).rightJustified(width, QLatin1Char('0'));
}

int runOf(QStringView picture, qsizetype i)
{
    const QChar c = picture[i].toLower();
    int n = 1;
    while (i + n < picture.size() && picture[i + n].toLower() == c)
        ++n;
    return n;
}

} // namespace

Parts split(Date date)
{
    const int64_t s = linearSeconds(date);
    const int64_t day = floorDiv(s, SecondsPerDay);
    const int64_t secs = s - day * SecondsPerDay;
    const QDate q = QDate::fromJulianDay(day + Date::JulianDayOfZero);
    Parts p;
    p.year = q.year();
    p.month = q.month();
    p.day = q.day();
    // Because of the floored division secs stays in 0..86399; for example, 45296 gives 12:34:56.
    p.hour = int(secs / 3600);
    p.minute = int(secs / 60 % 60);
    p.second = int(secs % 60);
    return p;
}

Date withTime(double dayNumber, double time)
{
    // Before day 0 the time runs the other way, so day -1 with time 0.25 becomes -1.25.
    return Date(dayNumber >= 0 ? dayNumber + time : dayNumber - time);
}

int fullYear(int twoDigitYear)
{
    return twoDigitYear < 40 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

int64_t wholeOf(const Variant &value)
{
    if (value.kind() == Variant::Kind::Integer || value.kind() == Variant::Kind::Long)
        return value.toInt64();
    // nearbyint uses the current rounding mode, which by default rounds halves to even, so 2.5
    // gives 2. The negated tests also catch NaN, which lands on the lower bound.
    const double d = std::nearbyint(value.toDouble());
    if (!(d > -1e15))
        return -1000000000000000LL;
    if (!(d < 1e15))
        return 1000000000000000LL;
    return int64_t(d);
}

QString format(Date date, QStringView picture)
{
    const Parts p = split(date);
    QString out;
    out.reserve(picture.size() + 4);
    // An 'm' right after an hour token means minutes, as in 'hh:mm'. Literal characters in between
    // keep that meaning, and any other token clears it.
    bool afterHour = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const char16_t lower = c.toLower().unicode();
        const int run = runOf(picture, i);
        switch (lower) {
        case 'd': {
            // Runs are taken at most two letters at a time, and a single letter adds no padding,
            // so 'ddd' on day 5 gives '055'.
            const int n = std::min(run, 2);
            appendNumber(out, p.day, n);
            i += n;
            afterHour = false;
            continue;
        }
        case 'm': {
            const int n = std::min(run, 2);
            appendNumber(out, afterHour ? p.minute : p.month, n);
            i += n;
            afterHour = false;
            continue;
        }
        case 'y':
            // Four letters give the full year, unpadded. A run of three prints the two-digit year
            // followed by a literal 'y', and a lone 'y' prints as it stands.
            if (run >= 4) {
                out += QString::number(p.year);
                i += 4;
                afterHour = false;
                continue;
            }
            if (run >= 2) {
                appendNumber(out, p.year % 100, 2);
                i += 2;
                afterHour = false;
                continue;
            }
            break;
        case 'h': {
            const int n = std::min(run, 2);
            appendNumber(out, p.hour, n);
            i += n;
            afterHour = true;
            continue;
        }
        case 'n': {
            const int n = std::min(run, 2);
            appendNumber(out, p.minute, n);
            i += n;
            afterHour = false;
            continue;
        }
        case 's': {
            const int n = std::min(run, 2);
            appendNumber(out, p.second, n);
            i += n;
            afterHour = false;
            continue;
        }
        // A backslash prints the next character literally, and a backslash at the very end is
        // dropped.
        case '\\':
            if (i + 1 < picture.size())
                out += picture[i + 1];
            i += 2;
            continue;
        default:
            break;
        }
        out += c;
        ++i;
    }
    return out;
}

Date add(const QString &interval, int64_t number, Date date)
{
    const QString code = interval.toLower();
    const Parts p = split(date);
    const int64_t s = linearSeconds(date);
    const int64_t timeOfDay = s - floorDiv(s, SecondsPerDay) * SecondsPerDay;
    // Calendar intervals keep the time of day. A result outside QDate's range is invalid, and then
    // the date comes back unchanged.
    auto onCalendarDay = [&](const QDate &q) {
        if (!q.isValid())
            return date;
        return fromLinearSeconds(
            (q.toJulianDay() - Date::JulianDayOfZero) * SecondsPerDay + timeOfDay);
    };
    const QDate q(p.year, p.month, p.day);
    // The count is clamped so that n * 3 stays within int. The hour, minute and second cases use
    // the unclamped number on the seconds count.
    const int n = int(std::clamp<int64_t>(number, -3660000, 3660000));
    if (code == QLatin1String("yyyy"))
        return onCalendarDay(q.addYears(n));
    if (code == QLatin1String("q"))
        return onCalendarDay(q.addMonths(n * 3));
    // QDate::addMonths clamps the day to the end of the month, so 31 January plus one month gives
    // the last day of February.
    if (code == QLatin1String("m"))
        return onCalendarDay(q.addMonths(n));
    if (code == QLatin1String("y") || code == QLatin1String("d") || code == QLatin1String("w"))
        return onCalendarDay(q.addDays(n));
    if (code == QLatin1String("ww"))
        return onCalendarDay(q.addDays(qint64(n) * 7));
    if (code == QLatin1String("h"))
        return fromLinearSeconds(s + number * 3600);
    if (code == QLatin1String("n"))
        return fromLinearSeconds(s + number * 60);
    if (code == QLatin1String("s"))
        return fromLinearSeconds(s + number);
    return date;
}

} // namespace date_parts
