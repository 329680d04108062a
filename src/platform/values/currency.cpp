#include "platform/values/currency.h"

#include <cmath>

namespace {

// Rounds n / d to the nearest whole number, halves to even. d > 0.
int64_t divRoundHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    const __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    return int64_t(q);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    return Currency(int64_t(std::llround(value * Scale)));
}

std::optional<Currency> Currency::fromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit()) {
        whole = whole * 10 + t[i].digitValue();
        if (whole > __int128(INT64_MAX) / Scale)
            return std::nullopt;
        ++i;
        ++digits;
    }
    int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            if (fracDigits < 4)
                frac = frac * 10 + t[i].digitValue();
            else if (fracDigits == 4)
                roundUp = t[i].digitValue() >= 5;
            ++fracDigits;
            ++i;
            ++digits;
        }
    }
    if (i != t.size() || digits == 0)
        return std::nullopt;
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    int64_t raw = int64_t(whole) * Scale + frac + (roundUp ? 1 : 0);
    return Currency(negative ? -raw : raw);
}

QString Currency::toText() const
{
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
    return Currency(divRoundHalfEven(__int128(m_raw) * o.m_raw, Scale));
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
    __int128 n = __int128(m_raw) * Scale;
    __int128 d = o.m_raw;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency(divRoundHalfEven(n, d));
}
