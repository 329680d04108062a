// Money and other fixed-point amounts: a signed 64-bit count of ten-thousandths, so sums and
// differences are exact; never a double for money.
#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Currency
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromInt(int64_t whole) { return Currency(whole * Scale); }
    // Rounds to the nearest ten-thousandth, halves away from zero.
    static Currency fromDouble(double value);
    // Reads "-1234.5678" (decimal point "."); more than four decimals round half away from zero.
    static std::optional<Currency> fromText(const QString &text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // "-1234.5" style: "." as decimal point, no trailing zeros, no grouping.
    QString toText() const;
    // Whole part, cut toward zero.
    constexpr int64_t wholePart() const { return m_raw / Scale; }

    constexpr Currency operator-() const { return Currency(-m_raw); }
    constexpr Currency operator+(Currency o) const { return Currency(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return Currency(m_raw - o.m_raw); }
    Currency &operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Currency &operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    // Products and quotients are worked out exactly and rounded to four decimals, halves to
    // even, as the engine's own Currency arithmetic does.
    Currency operator*(Currency o) const;
    Currency operator*(int64_t n) const { return Currency(m_raw * n); }
    // Division by zero gives zero and sets *divideByZero when given.
    Currency dividedBy(Currency o, bool *divideByZero = nullptr) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(int64_t raw)
        : m_raw(raw)
    { }
    int64_t m_raw = 0;
};
