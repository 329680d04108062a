// Date and time as the program's rules are written: a day number counted from 1899-12-30 with
// the time of day as a fraction. 0100-01-01 (day -657434) is the empty date, a missing date.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

class Date
{
public:
    static constexpr double EmptyDayNumber = -657434.0;
    static constexpr qint64 JulianDayOfZero = 2415019; // 1899-12-30

    constexpr Date() = default;
    constexpr explicit Date(double dayNumber)
        : m_value(dayNumber)
    { }
    static constexpr Date empty() { return Date(EmptyDayNumber); }
    // Invalid calendar parts give nothing.
    static std::optional<Date> fromYmd(
        int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static Date fromQDate(const QDate &d);
    static Date fromQDateTime(const QDateTime &dt);
    static Date today();
    static Date now();
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", the stored form.
    static std::optional<Date> fromIso(const QString &text);
    static std::optional<Date> fromIso(const char *utf8, qsizetype bytes);

    constexpr double dayNumber() const { return m_value; }
    bool isEmpty() const { return m_value == EmptyDayNumber; }
    // Whole day, cut toward zero; the time is the absolute fraction (the platform's rule for
    // dates before 1899-12-30).
    qint64 wholeDay() const;
    double timeFraction() const;
    QDate toQDate() const;
    QDateTime toQDateTime() const;
    bool hasTime() const;
    int year() const { return toQDate().year(); }
    int month() const { return toQDate().month(); }
    int day() const { return toQDate().day(); }
    QString toIso() const;

    constexpr auto operator<=>(const Date &) const = default;

private:
    double m_value = 0.0;
};

inline constexpr Date EmptyDate = Date::empty();
