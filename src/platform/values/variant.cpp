/*
 * Converts a Variant's held value to each target type by switching on its kind, and compares two
 * variants. Each conversion reads the alternative that matches the kind. Text is parsed after
 * trimming, and a date converts through its day number. Equality picks one comparison for each
 * pair of kinds: Empty and Null by kind only, text only against text, and otherwise a number
 * compare as double or as currency.
 */
#include "platform/values/variant.h"

#include <cmath>

int64_t Variant::toInt64() const
{
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Long:
        return std::get<int64_t>(m_value);
    case Kind::Currency: {
        // Halves to even, as the platform converts to whole numbers.
        const int64_t raw = std::get<::Currency>(m_value).raw();
        int64_t q = raw / ::Currency::Scale;
        int64_t r = raw % ::Currency::Scale;
        // C++ division truncates toward zero, so r carries the sign of raw; taking its magnitude
        // lets one test serve both signs, and the step then goes away from zero. Example: raw of
        // 3.5 Scale gives q 3 and r half a Scale, q is odd so 4; 2.5 Scale stays 2; -3.5 Scale
        // gives q -3 and becomes -4.
        if (r < 0)
            r = -r;
        if (r * 2 > ::Currency::Scale || (r * 2 == ::Currency::Scale && q % 2 != 0))
            q += raw < 0 ? -1 : 1;
        return q;
    }
    case Kind::Double:
        // In the default rounding mode nearbyint also sends halves to even, so 2.5 gives 2 and 3.5
        // gives 4, like the Currency case.
        return int64_t(std::nearbyint(std::get<double>(m_value)));
    case Kind::Text: {
        bool ok = false;
        const double d = std::get<QString>(m_value).trimmed().toDouble(&ok);
        // Text that does not parse as a number gives 0, not an error, so " 12 " gives 12 and "12a"
        // gives 0.
        return ok ? int64_t(std::nearbyint(d)) : 0;
    }
    case Kind::Date:
        return int64_t(std::nearbyint(std::get<::Date>(m_value).dayNumber()));
    default:
        return 0;
    }
}

double Variant::toDouble() const
{
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Long:
        return double(std::get<int64_t>(m_value));
    case Kind::Currency:
        return std::get<::Currency>(m_value).toDouble();
    case Kind::Double:
        return std::get<double>(m_value);
    case Kind::Text: {
        bool ok = false;
        const double d = std::get<QString>(m_value).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    case Kind::Date:
        return std::get<::Date>(m_value).dayNumber();
    default:
        return 0.0;
    }
}

::Currency Variant::toCurrency() const
{
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Long:
        return ::Currency::fromInt(std::get<int64_t>(m_value));
    case Kind::Currency:
        return std::get<::Currency>(m_value);
    case Kind::Double:
        return ::Currency::fromDouble(std::get<double>(m_value));
    case Kind::Text: {
        // A number beyond the range is an overflow, never a wrapped or a zero amount.
        bool beyond = false;
        const auto c = ::Currency::fromText(std::get<QString>(m_value), &beyond);
        // fromText gives an empty optional when it fails, and beyond tells an overflowing number
        // apart from unparseable text; unparseable text becomes a default Currency.
        return c ? *c : (beyond ? ::Currency::overflow() : ::Currency());
    }
    case Kind::Date:
        return ::Currency::fromDouble(std::get<::Date>(m_value).dayNumber());
    default:
        return ::Currency();
    }
}

QString Variant::toText() const
{
    switch (m_kind) {
    case Kind::Integer:
    case Kind::Long:
        return QString::number(std::get<int64_t>(m_value));
    case Kind::Currency:
        return std::get<::Currency>(m_value).toText();
    case Kind::Double:
        // 'g' with 15 significant digits drops trailing zeros, so 2.50 becomes "2.5".
        return QString::number(std::get<double>(m_value), 'g', 15);
    case Kind::Text:
        return std::get<QString>(m_value);
    case Kind::Date:
        return std::get<::Date>(m_value).toIso();
    default:
        return QString();
    }
}

::Date Variant::toDate() const
{
    switch (m_kind) {
    case Kind::Date:
        return std::get<::Date>(m_value);
    case Kind::Text:
        // A text that is not an ISO date becomes EmptyDate rather than failing.
        return ::Date::fromIso(std::get<QString>(m_value)).value_or(EmptyDate);
    case Kind::Integer:
    case Kind::Long:
    case Kind::Currency:
    case Kind::Double:
        // Every numeric kind goes through its double, so a Currency or a Long becomes the date of
        // that day number.
        return ::Date(toDouble());
    default:
        return EmptyDate;
    }
}

bool Variant::operator==(const Variant &o) const
{
    // Empty and Null equal only a value of their own kind, so Empty never equals Null and Null
    // never equals 0.
    if (m_kind == Kind::Empty || m_kind == Kind::Null || o.m_kind == Kind::Empty
        || o.m_kind == Kind::Null)
        return m_kind == o.m_kind;
    // A text equals only another text with the same characters; "5" never equals the number 5.
    if (m_kind == Kind::Text || o.m_kind == Kind::Text)
        return m_kind == o.m_kind && toText() == o.toText();
    // A date compared with a number compares its day number with that number as a double.
    if (m_kind == Kind::Date || o.m_kind == Kind::Date)
        return toDouble() == o.toDouble();
    if (m_kind == Kind::Double || o.m_kind == Kind::Double)
        return toDouble() == o.toDouble();
    // Only Integer, Long and Currency reach this line, so Long 3 equals Currency 3 through
    // fromInt.
    return toCurrency() == o.toCurrency();
}
