#include "platform/values/currency.h"

#include <cmath>

namespace {

// Rounds n / d to the nearest whole number, halves to even. d > 0.
__int128 divRoundHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    const __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    return q;
}

// The overflow amount for a result beyond the range.
Currency inRange(__int128 raw)
{
    if (raw > Currency::MaxRaw || raw < -Currency::MaxRaw)
        return Currency::overflow();
    return Currency::fromRaw(int64_t(raw));
}

} // namespace

Currency Currency::fromDouble(double value)
{
    const double scaled = std::round(value * Scale);
    // 2^63 is the first double beyond the count; NaN fails both tests.
    if (!(scaled < 9223372036854775808.0 && scaled > -9223372036854775808.0))
        return overflow();
    return inRange(__int128(int64_t(scaled)));
}

std::optional<Currency> Currency::fromText(const QString &text, bool *beyondRange)
{
    if (beyondRange)
        *beyondRange = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // The whole count in ten-thousandths, with the decimals added before the range is judged;
    // saturated far beyond the range so that any length of digits stays exact enough.
    constexpr __int128 far = __int128(MaxRaw) * 10;
    __int128 raw = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit()) {
        raw = std::min(raw * 10 + t[i].digitValue(), far);
        ++i;
        ++digits;
    }
    raw = std::min(raw * Scale, far);
    int fracDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        __int128 unit = Scale;
        while (i < t.size() && t[i].isDigit()) {
            if (fracDigits < 4) {
                unit /= 10;
                raw += t[i].digitValue() * unit;
            } else if (fracDigits == 4 && t[i].digitValue() >= 5) {
                raw += 1;
            }
            ++fracDigits;
            ++i;
            ++digits;
        }
    }
    if (i != t.size() || digits == 0)
        return std::nullopt;
    if (raw > MaxRaw) {
        if (beyondRange)
            *beyondRange = true;
        return std::nullopt;
    }
    return Currency(negative ? -int64_t(raw) : int64_t(raw));
}

double Currency::toDouble() const
{
    return isOverflow() ? std::nan("") : double(m_raw) / Scale;
}

QString Currency::toText() const
{
    // A word, so that no reader takes it for an amount.
    if (isOverflow())
        return QStringLiteral("Desbordamiento");
    const bool negative = m_raw < 0;
    const uint64_t a = negative ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    QString s = QString::number(a / Scale);
    uint64_t frac = a % Scale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::operator*(Currency o) const
{
    if (isOverflow() || o.isOverflow())
        return overflow();
    return inRange(divRoundHalfEven(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::dividedBy(Currency o, bool *divideByZero) const
{
    if (o.m_raw == 0) {
        if (divideByZero)
            *divideByZero = true;
        return Currency();
    }
    if (divideByZero)
        *divideByZero = false;
    if (isOverflow() || o.isOverflow())
        return overflow();
    __int128 n = __int128(m_raw) * Scale;
    __int128 d = o.m_raw;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return inRange(divRoundHalfEven(n, d));
}
