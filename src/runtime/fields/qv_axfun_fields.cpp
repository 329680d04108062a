/*
 * Reads and bounds the numbers typed into numeric fields. Text is read under the regional
 * separators into a Decimal, a sign with whole and fraction digit strings, so bounds, rounding and
 * cuts work on exact digits; fromDouble does the reverse for float values. The width n and the
 * decimals d give the bounds. Parse functions clamp an out-of-range value to its bound with a
 * beep, Check functions beep but keep the value, and Read functions report the bound in a
 * FieldReading.
 */
#include "runtime/fields/qv_axfun_fields.h"

#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/settings/regional.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>
#include <limits>
#include <optional>

namespace QV_AXFUN {

namespace {

// A number as its decimal digits, so bounds and cuts are exact.
struct Decimal
{
    bool negative = false;
    QString whole; // no leading zeros; empty for 0
    QString fraction;

    // "-123.45" with "." as decimal point.
    QString plainText() const
    {
        QString t = negative ? QStringLiteral("-") : QString();
        t += whole.isEmpty() ? QStringLiteral("0") : whole;
        if (!fraction.isEmpty())
            t += QLatin1Char('.') + fraction;
        return t;
    }

    // |value| >= 10^k
    bool magnitudeAtLeastPow10(int k) const
    {
        // For k >= 0 the whole part needs k+1 digits (100 has 3 for k = 2). For k < 0 any whole
        // digit is enough; otherwise the first nonzero fraction digit must sit at place -k or
        // earlier, so 0.05 passes for k = -2.
        if (k >= 0)
            return whole.size() >= k + 1;
        if (!whole.isEmpty())
            return true;
        for (int i = 0; i < fraction.size(); ++i)
            if (fraction.at(i) != QLatin1Char('0'))
                return i + 1 <= -k;
        return false;
    }
};

// Keeps one form per value: no leading whole zeros, no trailing fraction zeros, and a zero is
// never negative, which the sign tests in parseDecimal rely on.
void normalise(Decimal &d)
{
    while (d.whole.startsWith(QLatin1Char('0')))
        d.whole.remove(0, 1);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        d.negative = false;
}

// The text read under the regional settings.
std::optional<Decimal> readRegional(const QString &text)
{
    // The text is trimmed, and a sign may lead. Group separators are skipped only before the
    // decimal separator. Any other character, a second decimal separator or no digit at all gives
    // nothing. With "," as decimal and "." as group, "-1.234,50" reads as negative, whole 1234,
    // fraction 5.
    const regional::Separators sep = regional::current();
    const QString t = text.trimmed();
    Decimal d;
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        d.negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    bool inFraction = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (inFraction ? d.fraction : d.whole) += c;
            ++digits;
        } else if (c == sep.decimal && !inFraction) {
            inFraction = true;
        } else if (c == sep.group && !inFraction) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    normalise(d);
    return d;
}

// A double as its 15 (or, for a Single, 7) significant decimal digits.
Decimal fromDouble(double v, int significant)
{
    Decimal d;
    if (!std::isfinite(v) || v == 0)
        return d;
    d.negative = v < 0;
    // Scientific text with significant-1 decimals has exactly `significant` digits: 123.456 with
    // 15 gives digits "123456000000000" and exponent 2, so three whole digits.
    const QString e = QString::number(std::fabs(v), 'e', significant - 1); // "1.23456e+02"
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    // digits d0 d1 d2 ... stand for d0.d1d2... x 10^exponent
    const int wholeCount = exponent + 1;
    // A negative exponent means leading fraction zeros: 0.00123 has exponent -3, so wholeCount -2
    // and fraction "00" followed by the digits.
    if (wholeCount <= 0) {
        d.fraction = QString(-wholeCount, QLatin1Char('0')) + digits;
    } else if (wholeCount >= digits.size()) {
        d.whole = digits + QString(wholeCount - digits.size(), QLatin1Char('0'));
    } else {
        d.whole = digits.left(wholeCount);
        d.fraction = digits.mid(wholeCount);
    }
    normalise(d);
    return d;
}

// The magnitude plus one unit of the `decimals`-th decimal place.
Decimal addUnit(Decimal d, int decimals)
{
    // All digits are handled as one string, with the fraction padded to `decimals` places, and one
    // is added at the last place with carry. For 9.99 at 2 decimals, "999" becomes "1000", giving
    // whole "10" and fraction "00".
    QString all = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole)
        + d.fraction.leftJustified(decimals, QLatin1Char('0'));
    int i = int(all.size()) - 1;
    while (i >= 0 && all.at(i) == QLatin1Char('9')) {
        all[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        all.prepend(QLatin1Char('1'));
    else
        all[i] = QChar(all.at(i).unicode() + 1);
    d.whole = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
    normalise(d);
    return d;
}

bool anyNonZero(const QString &digits)
{
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

// Cut downwards (toward minus infinity) to `decimals` decimals.
Decimal floorTo(Decimal d, int decimals)
{
    decimals = qMax(decimals, 0);
    if (d.fraction.size() <= decimals)
        return d;
    const bool droppedNonZero = anyNonZero(d.fraction.mid(decimals));
    d.fraction.truncate(decimals);
    // Truncation moves toward zero, so a negative value that lost nonzero digits needs one more
    // unit: -1.231 floored to 2 decimals is -1.24.
    if (d.negative && droppedNonZero)
        return addUnit(d, decimals);
    normalise(d);
    return d;
}

// Rounded to `decimals` decimals, halves to even.
Decimal roundTo(Decimal d, int decimals)
{
    decimals = qMax(decimals, 0);
    if (d.fraction.size() <= decimals)
        return d;
    const int first = d.fraction.at(decimals).digitValue();
    const bool restNonZero = anyNonZero(d.fraction.mid(decimals + 1));
    d.fraction.truncate(decimals);
    const QString kept = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole) + d.fraction;
    const bool lastOdd = kept.back().digitValue() % 2 != 0;
    // Above a half always rounds up in magnitude, and an exact half rounds up only when the kept
    // last digit is odd. At 0 decimals, 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
    if (first > 5 || (first == 5 && (restNonZero || lastOdd)))
        return addUnit(d, decimals);
    normalise(d);
    return d;
}

// Rounded to a whole number, halves to even; saturates far beyond any field.
int64_t roundToWhole(const Decimal &read)
{
    const Decimal d = roundTo(read, 0);
    constexpr int64_t far = std::numeric_limits<int64_t>::max() / 10;
    // More than 17 whole digits saturate at a tenth of the int64 range, so the negation and the
    // comparisons that follow cannot overflow.
    const int64_t v = d.whole.size() > 17 ? far : (d.whole.isEmpty() ? 0 : d.whole.toLongLong());
    return d.negative ? -v : v;
}

constexpr int64_t pow10(int k)
{
    int64_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// Whole-number fields: the value read, then the bounds of the field.
template <typename T> T parseWhole(const QString &text, int n, int maxWidth, bool clamp)
{
    // A Parse call with a width outside 1..maxWidth returns 0, as does unreadable text.
    if (clamp && (n < 1 || n > maxWidth))
        return 0;
    const auto read = readRegional(text);
    if (!read)
        return 0;
    const int64_t v = roundToWhole(*read);
    const int64_t limit = std::numeric_limits<T>::max();
    const int a = qBound(0, n, 18);
    // Width 3 allows 999 at most and -99 at least, since one place goes to the sign. Clamped, 1000
    // becomes 999 and -100 becomes -99; unclamped, the value is kept within the type's range.
    if (v >= pow10(a)) {
        messages::beep();
        return T(clamp ? pow10(a) - 1 : qMin(v, limit));
    }
    if (a >= 1 && v <= -pow10(a - 1)) {
        messages::beep();
        return T(clamp ? -(pow10(a - 1) - 1) : qMax(v, -limit));
    }
    return T(qBound(-limit, v, limit));
}

// 10^a - 10^-d as a plain text: the largest value with d decimals below 10^a.
QString largestBelow(int a, int d)
{
    // a = 3, d = 2 gives "999.99"; a = -1, d = 3 gives "0.099".
    QString t = a > 0 ? QString(a, QLatin1Char('9')) : QStringLiteral("0");
    if (d > 0) {
        QString f(d, QLatin1Char('9'));
        if (a < 0)
            f.replace(0, qMin(-a, d), QString(qMin(-a, d), QLatin1Char('0')));
        t += QLatin1Char('.') + f;
    }
    return t;
}

enum class Precision { Currency, Double, Single };

// The text read as the type reads it.
std::optional<Decimal> readAs(const QString &text, Precision p)
{
    const auto v = readRegional(text);
    if (!v)
        return std::nullopt;
    switch (p) {
    case Precision::Currency:
        // Currency is rounded to 4 decimals before the bounds are checked; Single goes through
        // float and back, so the check sees what a float holds.
        return roundTo(*v, 4);
    case Precision::Double:
        return v;
    case Precision::Single:
        return fromDouble(double(float(v->plainText().toDouble())), 17);
    }
    return v;
}

// The number as typed cut to `kept` decimals, as a plain text; the text must read as a number.
QString cutText(const QString &text, int kept)
{
    // The number as typed, in regional form without group separators.
    const auto typed = readRegional(text);
    // The plain text gets the regional decimal separator back before CutDecimals, and that result
    // is printed with 17 significant digits.
    QString regionalText = typed->plainText();
    regionalText.replace(QLatin1Char('.'), regional::current().decimal);
    return QString::number(qv_stdfu_mod::CutDecimals(Variant(regionalText), kept), 'g', 17);
}

// A decimal field: nothing for a text that is no number; else the plain text of the clamped
// value (with a beep) or of the text cut to d decimals. Beyond the field a check beeps and gives
// the value cut.
std::optional<QString> parseDecimal(const QString &text, int n, int d, Precision p, bool clamp)
{
    const auto v = readAs(text, p);
    if (!v)
        return std::nullopt;
    // A field of n characters with d decimals keeps n-d-1 whole digits. For n = 8 and d = 2 that
    // is 5, so 100000 clamps to "99999.99"; a negative loses one more digit to the sign and clamps
    // to "-9999.99".
    const int a = d <= 0 ? n : n - d - 1;
    const int kept = qMax(d, 0);
    if (!v->negative && v->magnitudeAtLeastPow10(a)) {
        messages::beep();
        if (clamp)
            return largestBelow(a, kept);
    } else if (v->negative && v->magnitudeAtLeastPow10(a - 1)) {
        messages::beep();
        if (clamp)
            return QLatin1Char('-') + largestBelow(a - 1, kept);
    }
    return cutText(text, kept);
}

Currency toCurrency(const std::optional<QString> &plain)
{
    if (!plain)
        return Currency();
    // A cut value comes back as a double: its 15 significant digits are the value meant.
    const Decimal d = fromDouble(plain->toDouble(), 15);
    // The value goes to Currency::fromText at 4 decimals, and text that fromText rejects becomes a
    // default Currency.
    return Currency::fromText(roundTo(d, 4).plainText()).value_or(Currency());
}

double toDouble(const std::optional<QString> &plain)
{
    return plain ? plain->toDouble() : 0.0;
}

void sendTab(bool backwards)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const Qt::Key key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers mods = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace

FieldReading ReadWholeField(const QString &text, int n, int maxDigits)
{
    FieldReading r;
    // Blank text returns the reading as default-constructed; the width is bounded to 1..maxDigits
    // rather than rejected.
    if (text.trimmed().isEmpty())
        return r;
    const auto read = readRegional(text);
    if (!read) {
        r.status = FieldReading::Status::NotANumber;
        return r;
    }
    const int a = qBound(1, n, maxDigits);
    const int64_t v = roundToWhole(*read);
    const int64_t largest = pow10(a) - 1;
    const int64_t smallest = -(pow10(a - 1) - 1);
    // Out-of-range values are not clamped: the status and the bound text are reported, and whole
    // is not written.
    if (v > largest) {
        r.status = FieldReading::Status::AboveLargest;
        r.bound = QString::number(largest);
    } else if (v < smallest) {
        r.status = FieldReading::Status::BelowSmallest;
        r.bound = QString::number(smallest);
    } else {
        r.whole = v;
    }
    return r;
}

FieldReading ReadCurrencyField(const QString &text, int n, int d)
{
    FieldReading r;
    QString t = text;
    // The separator swap works on a copy here, while the Parse functions below apply it to the
    // caller's text.
    qv_stdfu_mod::SwapDecimalSeparator(QStringLiteral("."), QStringLiteral("W"), t);
    if (t.trimmed().isEmpty())
        return r;
    const auto v = readAs(t, Precision::Currency);
    if (!v) {
        r.status = FieldReading::Status::NotANumber;
        return r;
    }
    const int a = d <= 0 ? n : n - d - 1;
    const int kept = qMax(d, 0);
    if (!v->negative && v->magnitudeAtLeastPow10(a)) {
        r.status = FieldReading::Status::AboveLargest;
        r.bound = largestBelow(a, kept);
    } else if (v->negative && v->magnitudeAtLeastPow10(a - 1)) {
        r.status = FieldReading::Status::BelowSmallest;
        r.bound = QLatin1Char('-') + largestBelow(a - 1, kept);
    } else {
        r.money = toCurrency(cutText(t, kept));
    }
    return r;
}

int16_t ParseIntegerField(const QString &text, int n, int)
{
    // Integer fields are refused beyond 4 digits and Long fields beyond 9; the Check variants
    // accept widths up to 18 and clamp nothing.
    return parseWhole<int16_t>(text, n, 4, true);
}

int32_t ParseLongField(const QString &text, int n, int)
{
    return parseWhole<int32_t>(text, n, 9, true);
}

int16_t CheckIntegerField(const QString &text, int n)
{
    return parseWhole<int16_t>(text, n, 18, false);
}

int32_t CheckLongField(const QString &text, int n)
{
    return parseWhole<int32_t>(text, n, 18, false);
}

Currency ParseCurrencyField(QString &text, int n, int d)
{
    qv_stdfu_mod::SwapDecimalSeparator(QStringLiteral("."), QStringLiteral("W"), text);
    return toCurrency(parseDecimal(text, n, d, Precision::Currency, true));
}

double ParseDoubleField(QString &text, int n, int d)
{
    qv_stdfu_mod::SwapDecimalSeparator(QStringLiteral("."), QStringLiteral("W"), text);
    return toDouble(parseDecimal(text, n, d, Precision::Double, true));
}

float ParseSingleField(QString &text, int n, int d)
{
    qv_stdfu_mod::SwapDecimalSeparator(QStringLiteral("."), QStringLiteral("W"), text);
    return float(toDouble(parseDecimal(text, n, d, Precision::Single, true)));
}

float CheckSingleField(const QString &text, int n, int d)
{
    return float(toDouble(parseDecimal(text, n, d, Precision::Single, false)));
}

Currency CheckCurrencyField(const QString &text, int n, int d)
{
    return toCurrency(parseDecimal(text, n, d, Precision::Currency, false));
}

double CheckDoubleField(const QString &text, int n, int d)
{
    return toDouble(parseDecimal(text, n, d, Precision::Double, false));
}

float FloorSingle(float value, int d)
{
    // Floors the decimal digits of the value (7 significant for a float, 15 for a double), so a
    // stored 0.1 floors to 0.1 at 1 decimal, not to the binary value just below it.
    return float(floorTo(fromDouble(double(value), 7), d).plainText().toDouble());
}

double FloorDouble(double value, int d)
{
    return floorTo(fromDouble(value, 15), d).plainText().toDouble();
}

Currency FloorCurrency(Currency value, int d)
{
    if (d >= 4)
        return value;
    // raw counts units of the fourth decimal place, as unit = 10^(4-d) shows. For d = 2 the unit
    // is 100, and -12345 truncates to q = -123, which the decrement turns into -124, giving
    // -12400.
    const int64_t unit = pow10(4 - qMax(d, 0));
    int64_t raw = value.raw();
    int64_t q = raw / unit;
    if (raw % unit != 0 && raw < 0)
        --q;
    return Currency::fromRaw(q * unit);
}

void PressTab()
{
    sendTab(false);
}

void PressShiftTab()
{
    sendTab(true);
}

} // namespace QV_AXFUN
