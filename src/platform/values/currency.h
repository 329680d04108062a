// Money and other fixed-point amounts: a signed 64-bit count of ten-thousandths, so sums and
// differences are exact; never a double for money.
#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

// Every operation checks its range: a result beyond what the count holds is the overflow amount
// (isOverflow()), never a wrapped value, and an overflow stays one through further arithmetic,
// so the database layer refuses to store it and a caller can test the final result once.
class Currency
{
public:
    static constexpr int64_t Scale = 10000;
    // The largest amount, 922337203685477.5807; the smallest is its negative.
    static constexpr int64_t MaxRaw = std::numeric_limits<int64_t>::max();

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromInt(int64_t whole)
    {
        int64_t raw = 0;
        return __builtin_mul_overflow(whole, Scale, &raw) ? overflow() : Currency(raw);
    }
    // Rounds to the nearest ten-thousandth, halves away from zero; out of range or not a number
    // gives the overflow amount.
    static Currency fromDouble(double value);
    // Reads "-1234.5678" (decimal point "."); more than four decimals round half away from zero.
    // Nothing for a text that is no number or lies beyond the range (then *beyondRange is set).
    static std::optional<Currency> fromText(const QString &text, bool *beyondRange = nullptr);
    static constexpr Currency overflow() { return Currency(std::numeric_limits<int64_t>::min()); }

    constexpr bool isOverflow() const { return m_raw == std::numeric_limits<int64_t>::min(); }
    constexpr int64_t raw() const { return m_raw; }
    // Not a number for the overflow amount.
    double toDouble() const;
    // "-1234.5" style: "." as decimal point, no trailing zeros, no grouping.
    QString toText() const;
    // Whole part, cut toward zero.
    constexpr int64_t wholePart() const { return m_raw / Scale; }

    constexpr Currency operator-() const { return isOverflow() ? *this : Currency(-m_raw); }
    constexpr Currency operator+(Currency o) const
    {
        int64_t raw = 0;
        if (isOverflow() || o.isOverflow() || __builtin_add_overflow(m_raw, o.m_raw, &raw))
            return overflow();
        return Currency(raw);
    }
    constexpr Currency operator-(Currency o) const
    {
        int64_t raw = 0;
        if (isOverflow() || o.isOverflow() || __builtin_sub_overflow(m_raw, o.m_raw, &raw))
            return overflow();
        return Currency(raw);
    }
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Products and quotients are worked out exactly and rounded to four decimals, halves to
    // even, as the engine's own Currency arithmetic does.
    Currency operator*(Currency o) const;
    constexpr Currency operator*(int64_t n) const
    {
        int64_t raw = 0;
        if (isOverflow() || __builtin_mul_overflow(m_raw, n, &raw))
            return overflow();
        return Currency(raw);
    }
    // Division by zero gives zero and sets *divideByZero when given.
    Currency dividedBy(Currency o, bool *divideByZero = nullptr) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(int64_t raw)
        : m_raw(raw)
    { }
    int64_t m_raw = 0;
};
