// What a field or a loosely typed parameter holds: nothing yet (Empty), Null, or one typed value.
#pragma once

#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>
#include <cstdint>
#include <variant>

class Variant
{
public:
    enum class Kind { Empty, Null, Integer, Long, Currency, Double, Text, Date };

    Variant() = default;
    static Variant null() { return Variant(NullTag {}); }
    static Variant integer(int16_t v) { return Variant(Kind::Integer, int64_t(v)); }
    static Variant longValue(int32_t v) { return Variant(Kind::Long, int64_t(v)); }
    Variant(::Currency v)
        : m_kind(Kind::Currency)
        , m_value(v)
    { }
    Variant(double v)
        : m_kind(Kind::Double)
        , m_value(v)
    { }
    Variant(const QString &v)
        : m_kind(Kind::Text)
        , m_value(v)
    { }
    Variant(const char *v)
        : m_kind(Kind::Text)
        , m_value(QString::fromUtf8(v))
    { }
    Variant(::Date v)
        : m_kind(Kind::Date)
        , m_value(v)
    { }
    // A plain int is a Long; use integer() for a 16-bit value.
    Variant(int v)
        : m_kind(Kind::Long)
        , m_value(int64_t(v))
    { }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumeric() const
    {
        return m_kind == Kind::Integer || m_kind == Kind::Long || m_kind == Kind::Currency
            || m_kind == Kind::Double;
    }

    // Conversions in the manner of the platform: Null and Empty give 0, "" or the empty date.
    int64_t toInt64() const;
    double toDouble() const;
    ::Currency toCurrency() const;
    QString toText() const;
    ::Date toDate() const;
    // The text held, without a copy; null unless the value is a text.
    const QString *textIf() const { return std::get_if<QString>(&m_value); }

    bool operator==(const Variant &o) const;

private:
    struct NullTag
    {
    };
    explicit Variant(NullTag)
        : m_kind(Kind::Null)
    { }
    Variant(Kind k, int64_t v)
        : m_kind(k)
        , m_value(v)
    { }

    Kind m_kind = Kind::Empty;
    std::variant<std::monostate, int64_t, ::Currency, double, QString, ::Date> m_value;
};
