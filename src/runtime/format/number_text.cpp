/*
 * Holds numbers exactly as a string of digits, a sign and a power-of-ten exponent (value = digits
 * × 10^exponent), kept canonical by normalize. Values come in from integers, currency amounts,
 * doubles taken to 15 significant digits, and text read with the regional decimal point. rounded
 * and floorOf round by working on the digits directly. Values go out as a double or as plain text
 * with '.' as the point. leadingNumber stands apart: it reads a number from the start of a text
 * for as far as it goes.
 */
#include "runtime/format/number_text.h"

#include "platform/values/variant.h"
#include "runtime/settings/regional.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace number_text {

namespace {

void normalize(Decimal &d)
{
    // Leading zeros are cut and trailing zeros move into the exponent, so '001200' with exponent 0
    // becomes '12' with exponent 2. Zero is empty digits, positive, with exponent 0, whatever sign
    // it came in with.
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead)
        d.digits.erase(0, lead);
    size_t end = d.digits.size();
    while (end > 0 && d.digits[end - 1] == '0')
        --end;
    d.exponent += int(d.digits.size() - end);
    d.digits.resize(end);
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

Decimal fromUnsigned(uint64_t magnitude, bool negative, int exponent)
{
    Decimal d;
    // 24 bytes hold the 20 digits of the largest uint64_t.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, res.ptr);
    d.negative = negative;
    d.exponent = exponent;
    normalize(d);
    return d;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

std::string Decimal::wholeDigits() const
{
    if (digits.empty())
        return {};
    // For example, digits '12' with exponent 2 give '1200', and digits '12345' with exponent -2
    // give '123', leaving '45' as the fraction.
    if (exponent >= 0)
        return digits + std::string(size_t(exponent), '0');
    const int point = int(digits.size()) + exponent;
    return point > 0 ? digits.substr(0, size_t(point)) : std::string();
}

std::string Decimal::fractionDigits() const
{
    if (digits.empty() || exponent >= 0)
        return {};
    const int point = int(digits.size()) + exponent;
    // When the point lies left of all digits, zeros fill the gap: digits '5' with exponent -3 give
    // the fraction '005'.
    return point > 0 ? digits.substr(size_t(point)) : std::string(size_t(-point), '0') + digits;
}

Decimal fromDouble(double value)
{
    Decimal d;
    if (!std::isfinite(value) || value == 0.0)
        return d;
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits.reserve(15);
    while (p < res.ptr && *p != 'e') {
        if (*p != '.')
            d.digits.push_back(*p);
        ++p;
    }
    int exp10 = 0;
    if (p < res.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, res.ptr, exp10);
    }
    // The exponent places the last digit. For 0.1, printed as '1.00000000000000e-01', it is -1 -
    // 15 + 1 = -15, and normalize then strips 14 zeros to leave '1' with exponent -1.
    d.exponent = exp10 - int(d.digits.size()) + 1;
    normalize(d);
    return d;
}

Decimal fromInt(int64_t value)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative int64_t representable.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return fromUnsigned(magnitude, negative, 0);
}

Decimal fromCurrency(Currency value)
{
    const int64_t raw = value.raw();
    const bool negative = raw < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    // The raw amount is read as ten-thousandths, so raw 12345 is 1.2345.
    return fromUnsigned(magnitude, negative, -4);
}

bool parse(QStringView text, QChar decimalPoint, Decimal &out)
{
    // Accepts only a sign, digits with at most one decimal point and an optional exponent, with
    // nothing after them once the text is trimmed.
    text = text.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int fractionCount = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            d.digits.push_back(char(c.unicode()));
            anyDigit = true;
            if (seenPoint)
                ++fractionCount;
        } else if (c == decimalPoint && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    int exp10 = 0;
    if (i < text.size() && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        bool negExp = false;
        if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
            negExp = text[i] == QLatin1Char('-');
            ++i;
        }
        bool expDigit = false;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
            // Capping the exponent at 100000 keeps a long run of exponent digits from overflowing
            // int.
            exp10 = std::min(exp10 * 10 + (text[i].unicode() - '0'), 100000);
            expDigit = true;
        }
        if (!expDigit)
            return false;
        if (negExp)
            exp10 = -exp10;
    }
    if (i != text.size())
        return false;
    // For example, with ',' as the point, '-1,50e2' gives digits '150', two fraction digits and
    // exponent 0, which normalizes to -15 × 10^1.
    d.exponent = exp10 - fractionCount;
    normalize(d);
    out = d;
    return true;
}

bool fromVariant(const Variant &value, Decimal &out)
{
    switch (value.kind()) {
    case Variant::Kind::Integer:
    case Variant::Kind::Long:
        out = fromInt(value.toInt64());
        return true;
    case Variant::Kind::Currency:
        // An amount beyond the range is no number: it is never shown or written as one.
        if (value.toCurrency().isOverflow())
            return false;
        out = fromCurrency(value.toCurrency());
        return true;
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        out = fromDouble(value.toDouble());
        return true;
    case Variant::Kind::Empty:
        out = Decimal();
        return true;
    case Variant::Kind::Text: {
        Decimal d;
        if (!parse(value.toText(), regional::current().decimal, d))
            return false;
        // A text is read as a double would be, to 15 significant digits.
        out = d.digits.size() > 15 ? fromDouble(toDouble(d)) : d;
        return true;
    }
    case Variant::Kind::Null:
        return false;
    }
    return false;
}

Decimal rounded(const Decimal &value, int decimals, Rounding mode)
{
    if (value.isZero())
        return value;
    // drop counts the digits below the last kept decimal place; when it is not positive there is
    // nothing to round.
    const long long drop = -(long long)decimals - value.exponent;
    if (drop <= 0)
        return value;
    const long long len = (long long)value.digits.size();
    const long long idx = len - drop;
    int cmp = -1; // the dropped part against half a unit
    std::string kept;
    // A negative idx means every digit lies past the first dropped place, so the dropped part is
    // below half and nothing is kept.
    if (idx >= 0) {
        const char d0 = value.digits[size_t(idx)];
        // A dropped '5' followed by more digits is above half; normalized digits never end in
        // zero, so a '5' in last place is exactly half.
        cmp = d0 > '5' ? 1 : d0 < '5' ? -1 : (idx < len - 1 ? 1 : 0);
        kept = value.digits.substr(0, size_t(idx));
    }
    bool up = false;
    // For example, 12.345 to 2 decimals drops a lone '5', so cmp is 0: HalfAwayFromZero gives
    // 12.35 and HalfTowardZero gives 12.34.
    switch (mode) {
    case Rounding::HalfAwayFromZero:
        up = cmp >= 0;
        break;
    case Rounding::HalfTowardZero:
        up = cmp > 0;
        break;
    case Rounding::TowardZero:
        up = false;
        break;
    case Rounding::AwayFromZero:
        up = true;
        break;
    }
    // Adds one with carry, so 9.99 to one decimal becomes 10, and 0.001 rounded away from zero to
    // 0 decimals becomes 1.
    if (up) {
        long long k = (long long)kept.size() - 1;
        while (k >= 0 && kept[size_t(k)] == '9') {
            kept[size_t(k)] = '0';
            --k;
        }
        if (k < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[size_t(k)];
    }
    Decimal r;
    // The modes work on the magnitude while the sign is kept, and a result of zero loses its sign
    // in normalize.
    r.negative = value.negative;
    r.digits = std::move(kept);
    r.exponent = -decimals;
    normalize(r);
    return r;
}

Decimal floorOf(const Decimal &value)
{
    // Negatives round away from zero and positives toward it, so -2.5 gives -3 and 2.5 gives 2.
    return rounded(value, 0, value.negative ? Rounding::AwayFromZero : Rounding::TowardZero);
}

double toDouble(const Decimal &value)
{
    if (value.isZero())
        return 0.0;
    std::string s;
    s.reserve(value.digits.size() + 12);
    if (value.negative)
        s.push_back('-');
    s += value.digits;
    s.push_back('e');
    s += std::to_string(value.exponent);
    double result = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), result);
    if (res.ec == std::errc::result_out_of_range)
        return value.exponent > 0 ? (value.negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
    return result;
}

QString plainText(const Decimal &value)
{
    const std::string whole = value.wholeDigits();
    const std::string fraction = value.fractionDigits();
    QString s;
    s.reserve(int(whole.size() + fraction.size() + 2));
    if (value.negative)
        s += QLatin1Char('-');
    // With no whole digits the text starts with '0', as in '0.05'.
    s += whole.empty() ? QStringLiteral("0") : QLatin1String(whole.data(), qsizetype(whole.size()));
    if (!fraction.empty()) {
        s += QLatin1Char('.');
        s += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
    return s;
}

QString plainText(double value)
{
    return plainText(fromDouble(value));
}

double leadingNumber(QStringView text, bool *ok)
{
    if (ok)
        *ok = true;
    qsizetype i = 0;
    // Only spaces and tabs are skipped, and anything after the number is ignored.
    while (i < text.size() && isBlank(text[i]))
        ++i;
    std::string buf;
    auto digitAt = [&](qsizetype k) {
        return k < text.size() && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-'))
            buf.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    while (digitAt(i)) {
        buf.push_back(char(text[i++].unicode()));
        anyDigit = true;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        buf.push_back('.');
        while (digitAt(i)) {
            buf.push_back(char(text[i++].unicode()));
            anyDigit = true;
        }
    }
    // Text with no digit at all gives 0 with *ok left true.
    if (!anyDigit)
        return 0.0;
    if (i < text.size()) {
        const char16_t e = text[i].unicode();
        // E and D both mark an exponent, which counts only if a digit follows: '12e' reads 12, and
        // ' -3.5D2x' reads -350.
        if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
            qsizetype k = i + 1;
            std::string exp = "e";
            if (k < text.size() && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+'))) {
                if (text[k] == QLatin1Char('-'))
                    exp.push_back('-');
                ++k;
            }
            if (digitAt(k)) {
                while (digitAt(k))
                    exp.push_back(char(text[k++].unicode()));
                buf += exp;
            }
        }
    }
    double result = 0.0;
    const char *begin = buf.data();
    auto res = std::from_chars(begin, begin + buf.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        // A tiny number is zero; a huge one does not fit.
        const char *e = std::strchr(begin, 'e');
        if (e && e[1] == '-')
            return 0.0;
        if (ok)
            *ok = false;
        return 0.0;
    }
    // Any other parse error also gives 0 with *ok left true.
    return res.ec == std::errc() ? result : 0.0;
}

} // namespace number_text
