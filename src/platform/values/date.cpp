/*
 * Converts between the day-number Date, Qt's date types and the stored ISO text. QDate does the
 * calendar checks; the whole day is the Julian day minus JulianDayOfZero, and the time is added as
 * a fraction of 86400 seconds, or subtracted for days before zero. Seconds are rounded on the way
 * out and capped at 23:59:59. Reading stored bytes tries a byte-level parse first and falls back
 * to the QString parser.
 */
#include "platform/values/date.h"

#include <cmath>
#include <cstdio>

std::optional<Date> Date::fromYmd(int year, int month, int day, int hour, int minute, int second)
{
    const QDate d(year, month, day);
    if (!d.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    const double days = double(d.toJulianDay() - JulianDayOfZero);
    // For example, 06:00 gives 21600 / 86400 = 0.25.
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Day -1 at 06:00 becomes -1.25, not -0.75, so that wholeDay gives -1 and timeFraction gives
    // 0.25. Day 0 is not below zero, so 06:00 on day 0 gives 0.25.
    return Date(days < 0 ? days - time : days + time);
}

Date Date::fromQDate(const QDate &d)
{
    return Date(double(d.toJulianDay() - JulianDayOfZero));
}

Date Date::fromQDateTime(const QDateTime &dt)
{
    const QTime t = dt.time();
    // Only whole seconds are passed on, so milliseconds are dropped.
    return *fromYmd(
        dt.date().year(), dt.date().month(), dt.date().day(), t.hour(), t.minute(), t.second());
}

Date Date::today()
{
    return fromQDate(QDate::currentDate());
}

Date Date::now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

qint64 Date::wholeDay() const
{
    // Truncation rather than floor: -1.25 gives -1.
    return qint64(std::trunc(m_value));
}

double Date::timeFraction() const
{
    // For example, -1.25 - (-1) = -0.25, which becomes 0.25.
    return std::fabs(m_value - std::trunc(m_value));
}

QDate Date::toQDate() const
{
    return QDate::fromJulianDay(wholeDay() + JulianDayOfZero);
}

QDateTime Date::toQDateTime() const
{
    // Rounding a fraction just below 1 can give 86400, which addSecs would wrap to midnight of the
    // same day; the cap keeps 23:59:59.
    const qint64 secs = qint64(std::llround(timeFraction() * 86400.0));
    return QDateTime(toQDate(), QTime(0, 0).addSecs(int(std::min<qint64>(secs, 86399))));
}

bool Date::hasTime() const
{
    // Less than half a second of fraction counts as no time, the same rule toIso uses to write the
    // date alone.
    return std::llround(timeFraction() * 86400.0) != 0;
}

QString Date::toIso() const
{
    // Written by hand: this runs for every stored date, and a QDateTime would consult the
    // time zone each time.
    const QDate d = toQDate();
    const qint64 secs = std::min<qint64>(std::llround(timeFraction() * 86400.0), 86399);
    char buf[32];
    // The date always takes ten characters for years 1000 to 9999, and the 32-byte buffer holds
    // the date and the time together.
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    if (secs != 0)
        n += std::snprintf(buf + n, sizeof buf - size_t(n), " %02d:%02d:%02d", int(secs / 3600),
            int(secs / 60 % 60), int(secs % 60));
    return QString::fromLatin1(buf, n);
}

std::optional<Date> Date::fromIso(const QString &text)
{
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    bool ok1, ok2, ok3;
    // The fields are taken by position: the year from characters 0 to 3, the month from 5 to 6 and
    // the day from 8 to 9, then hour, minute and second from 11, 14 and 17.
    const int y = text.mid(0, 4).toInt(&ok1);
    const int m = text.mid(5, 2).toInt(&ok2);
    const int d = text.mid(8, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
    int hh = 0, mm = 0, ss = 0;
    if (text.size() == 19) {
        bool a, b, c;
        hh = text.mid(11, 2).toInt(&a);
        mm = text.mid(14, 2).toInt(&b);
        ss = text.mid(17, 2).toInt(&c);
        if (!a || !b || !c)
            return std::nullopt;
    }
    // fromYmd rejects parts out of range, such as month 13 or hour 24.
    return fromYmd(y, m, d, hh, mm, ss);
}

// Every stored date read goes through here: the plain form is taken from the bytes, anything
// else as the text form takes it.
std::optional<Date> Date::fromIso(const char *utf8, qsizetype bytes)
{
    // Reads exactly the given number of ASCII digits starting at the given index; any other byte
    // fails the fast path.
    auto number = [utf8](int at, int digits, int *out) {
        int v = 0;
        for (int i = at; i < at + digits; ++i) {
            if (utf8[i] < '0' || utf8[i] > '9')
                return false;
            v = v * 10 + (utf8[i] - '0');
        }
        *out = v;
        return true;
    };
    int y, m, d, hh = 0, mm = 0, ss = 0;
    // The length test comes first in the chain, so every indexed byte lies within the text.
    const bool plain = (bytes == 10 || bytes == 19) && utf8[4] == '-' && utf8[7] == '-'
        && number(0, 4, &y) && number(5, 2, &m) && number(8, 2, &d)
        && (bytes == 10
            || (utf8[10] == ' ' && utf8[13] == ':' && utf8[16] == ':' && number(11, 2, &hh)
                && number(14, 2, &mm) && number(17, 2, &ss)));
    if (plain)
        return fromYmd(y, m, d, hh, mm, ss);
    // Whatever the byte check rejects, such as other separators or non-ASCII text, is decoded and
    // passed to the text parser, which gives nothing for wrong lengths.
    return fromIso(QString::fromUtf8(utf8, bytes));
}
