// Turns the text of a numeric field into its value: the field's width n (digits, point and the
// place of a minus sign) and decimals d bound what it can show; a value beyond them beeps and,
// in the Parse* parsers, is clamped to the largest or smallest value the field shows.
// Also the Tab moves that Enter and the prompts use.
#pragma once

#include "platform/values/currency.h"

#include <QString>
#include <cstdint>

namespace QV_AXFUN {

// The text is read with the regional separators (blanks around it, a sign, the group separator
// ignored in the whole part); a text that is no number gives 0 without a beep. Whole numbers
// round halves to even. n is 1 to 4 for Integer fields and 1 to 9 for Long fields; any other
// width gives 0. d is not used by the whole-number parsers.
int16_t ParseIntegerField(const QString &text, int n, int d = 0);
int32_t ParseLongField(const QString &text, int n, int d = 0);

// These first rewrite a "." typed as decimal point into the regional separator, in the caller's
// text; a value within the field is cut (not rounded) to d decimals.
Currency ParseCurrencyField(QString &text, int n, int d);
double ParseDoubleField(QString &text, int n, int d);
float ParseSingleField(QString &text, int n, int d);

// Beep like the parsers above but never clamp; the text is read as typed.
int16_t CheckIntegerField(const QString &text, int n);
int32_t CheckLongField(const QString &text, int n);
float CheckSingleField(const QString &text, int n, int d);
Currency CheckCurrencyField(const QString &text, int n, int d);
double CheckDoubleField(const QString &text, int n, int d);

// How the text of a number field reads against the field, for a read-back that refuses what the
// field cannot take instead of clamping it: a blank text is 0; a value beyond the field gives
// the bound it passed. Nothing beeps and nothing is shown.
struct FieldReading
{
    enum class Status { Ok, NotANumber, AboveLargest, BelowSmallest };
    Status status = Status::Ok;
    int64_t whole = 0; // whole-number fields
    Currency money; // Currency fields
    QString bound; // the largest or smallest value the field takes, "." as decimal point
};
// Whole-number fields of n digits (at most maxDigits, 4 for Integer and 9 for Long), read as
// the Parse functions read them.
FieldReading ReadWholeField(const QString &text, int n, int maxDigits);
// Currency fields of width n with d decimals, cut (not rounded) to d decimals as
// ParseCurrencyField cuts them.
FieldReading ReadCurrencyField(const QString &text, int n, int d);

// The value cut downwards to d decimals (-1.239 at 2 gives -1.24, 1.239 gives 1.23); worked
// out on the decimal digits, so 1.23 stays 1.23.
float FloorSingle(float value, int d);
double FloorDouble(double value, int d);
Currency FloorCurrency(Currency value, int d);

// Moves the focus on from the focused control as the Tab key (Shift+Tab) would.
void PressTab();
void PressShiftTab();

} // namespace QV_AXFUN
