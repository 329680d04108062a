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
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return Date(days < 0 ? days - time : days + time);
}

Date Date::fromQDate(const QDate &d)
{
    return Date(double(d.toJulianDay() - JulianDayOfZero));
}

Date Date::fromQDateTime(const QDateTime &dt)
{
    const QTime t = dt.time();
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
    return qint64(std::trunc(m_value));
}

double Date::timeFraction() const
{
    return std::fabs(m_value - std::trunc(m_value));
}

QDate Date::toQDate() const
{
    return QDate::fromJulianDay(wholeDay() + JulianDayOfZero);
}

QDateTime Date::toQDateTime() const
{
    const qint64 secs = qint64(std::llround(timeFraction() * 86400.0));
    return QDateTime(toQDate(), QTime(0, 0).addSecs(int(std::min<qint64>(secs, 86399))));
}

bool Date::hasTime() const
{
    return std::llround(timeFraction() * 86400.0) != 0;
}

QString Date::toIso() const
{
    // Written by hand: this runs for every stored date, and a QDateTime would consult the
    // time zone each time.
    const QDate d = toQDate();
    const qint64 secs = std::min<qint64>(std::llround(timeFraction() * 86400.0), 86399);
    char buf[32];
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
    return fromYmd(y, m, d, hh, mm, ss);
}
