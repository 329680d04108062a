// Exact decimal views of numbers and the reading of a number at the start of a text: the common
// ground of the picture formatter, the rounding routines and the text-to-number readers.
#pragma once

#include "platform/values/currency.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>

class Variant;

namespace number_text {

// A decimal number: significant digits times a power of ten. Zero has no digits.
struct Decimal
{
    bool negative = false;
    std::string digits; // no leading or trailing zeros
    int exponent = 0; // value = digits x 10^exponent

    bool isZero() const { return digits.empty(); }
    // Digits of the whole part ("" below 1) and of the fraction ("" when whole).
    std::string wholeDigits() const;
    std::string fractionDigits() const;
};

// A double taken to 15 significant digits, as the program's numbers are shown and rounded.
Decimal fromDouble(double value);
Decimal fromInt(int64_t value);
Decimal fromCurrency(Currency value);
// Reads a whole text as a number with the given decimal point: blanks around, a sign, digits,
// the point, digits, an exponent. False when the text is not such a number.
bool parse(QStringView text, QChar decimalPoint, Decimal &out);
// Numbers exactly, dates as day numbers, Empty as 0, numeric texts in the regional form.
// False for Null and for a text that is no number.
bool fromVariant(const Variant &value, Decimal &out);

enum class Rounding { HalfAwayFromZero, HalfTowardZero, TowardZero, AwayFromZero };
// Rounds the magnitude to the given decimals (negative: tens, hundreds...).
Decimal rounded(const Decimal &value, int decimals, Rounding mode);
// The largest whole number not above the value.
Decimal floorOf(const Decimal &value);

double toDouble(const Decimal &value);
// Plain text with "." as decimal point: whole digits ("0" when none), the point only when there
// are decimals, a leading "-" when negative.
QString plainText(const Decimal &value);
QString plainText(double value);

// The number at the start of the text read with "." as decimal point: leading blanks skipped,
// reading stops at the first character that cannot continue the number; 0 when there is none.
// *ok is false only when the number does not fit a double.
double leadingNumber(QStringView text, bool *ok = nullptr);

} // namespace number_text
