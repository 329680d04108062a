// Standard functions of every panel, procedure, report and file writer: numbers by picture or
// in fixed-width columns ("." as decimal point), rounding, typed dates, search-box patterns.
#pragma once

#include "platform/values/date.h"
#include "platform/values/variant.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace qv_stdfu_mod {

// Numbers

// The value by a numeric picture ("######0.00;-#####0.00", "##-########-0"); "." as decimal
// point and "," as group separator whatever the regional settings. A text that is no number
// comes back as it is; Null gives an empty text.
QString FormatPicture(const Variant &value, const QString &picture);
// FormatPicture padded on the left with blanks to the picture's length (a longer text keeps its
// rightmost characters).
QString FormatPicturePadded(const Variant &value, const QString &picture);
// Exactly `length` characters, right-aligned, "." as decimal point; decimals give way when the
// number needs the room, and a number wider than the length keeps its leftmost characters.
// A text value is returned as it stands.
QString NumToText(const Variant &value, int length, int decimals);
// As NumToText, keeping the regional decimal separator.
QString NumToTextLocal(const Variant &value, int length, int decimals);
// The common body of the two above; a non-zero rewrite turns the separator into ".".
QString FixedNumberText(const Variant &value, int length, int decimals, int rewrite);
// length - 1 "#", "0", then "." and the decimals as "0" (6, 2 gives "#####0.00").
QString NumberPicture(int length, int decimals);

// Rewrites the decimal and group separators of a number text between codes "." "," and "W"
// (the regional decimal separator); the text is changed in place and also returned.
QString SwapDecimalSeparator(const QString &from, const QString &to, QString &text);
// The regional decimal separator, one character.
QString LocaleDecimalSeparator();

// Rounds with halves toward positive infinity, from the 15-significant-digit decimal value
// (2.675 at 2 gives 2.68); negative decimals round to tens, hundreds... A Currency stays a
// Currency; anything else comes back as a Double.
Variant RoundHalfUp(const Variant &value, int decimals);
// Halves to the even neighbour, on the magnitude.
double RoundHalfEven(const Variant &value, int decimals);
// CutDecimals to the whole part of `decimals`.
double TruncateDecimals(const Variant &value, const Variant &decimals);
// Cuts toward zero to `decimals` decimals (-1.239 at 2 gives -1.23). A text is read in the
// regional form; a text that is no number gives 0.
double CutDecimals(const Variant &value, int decimals);
// Rewrites the text in place from the separator code to "." and reads its leading number;
// 0 on any error.
double TextToDouble(QString &text, const QString &separatorCode);
// The leading number of the text ("." decimal point) rounded half to even; 0 on overflow.
int32_t TextToLong(const QString &text);
int16_t TextToInteger(const QString &text);

// Dates

// Reads a date and/or time typed against a pattern of DD MM YYYY YY HH NN SS (any case,
// separators "/" "-" "." ":" and blank). An invalid text gives the empty date and errorFlag -1;
// a blank one the empty date and 0. A two-digit year retyped over `reference` keeps its century.
Date TextToDate(const QString &text, const QString &pattern, Date reference, int &errorFlag);
// TextToDate with no reference, fitting the pattern to the text first: one-digit day or month,
// a four-digit year for a two-digit pattern, a time typed alone, a time after the date.
// The pattern comes back upper-cased and fitted.
Date TextToDateAuto(const QString &text, QString &pattern, int &errorFlag);
// 1 when TextToDateAuto reads the text without error, else 0.
int IsDateText(const QString &text, QString &pattern);
int IsDateTimeText(const QString &text, QString &pattern);
// "hh:nn:ss", "hh:nn", "hh" or "" for a typed time.
QString TimePattern(const QString &text);
// Drops the separators of both, and pads every one-character piece of the text with a "0".
void NormalizeDateText(QString &text, QString &pattern);
// The text without the separators and blanks it begins with.
QString TrimDateSeparators(const QString &text);
// The number under `key` of the pattern; found = -1 when the key is in the pattern, else 0.
double ReadPatternField(
    const QString &text, const QString &pattern, const QString &key, int &found);
// The current date and time as "yyyy-MM-dd hh:nn:ss".
QString NowText();
// Whole years from the first date to the second.
int YearsBetween(Date first, const Variant &second);
// Weekday (kind 1) or month name of the date in the language ("SPA", "ITA", "POR", "CHS",
// "CHT", else English); the language comes back upper-cased.
QString MonthOrDayName(int kind, const Variant &date, QString &language);

// Texts

// An SQL LIKE pattern of a search box ("%", "_") as a pattern for text_match::matches, with
// "*" around it so that it finds the text anywhere.
QString LikeToPattern(const QString &pattern);
// Leaves out every blank that follows a blank.
QString CollapseBlanks(const QString &text);
// The text formatted by a text picture 240 characters at a time.
QString FormatLongText(const QString &text, const QString &picture);
// Base64 of the text's Windows-1252 bytes, and back.
QString Base64Encode(const QString &text);
QString Base64Decode(const QString &text);
// Writes the value as an SQL literal in place of the first "?" of the SQL text.
QString SqlSetParameter(const QString &sql, const Variant &value);
// The values as a list of SQL literals between opening and closing; the kind of the first
// value decides how all are written.
QString SqlValueList(const QList<Variant> &values, const Variant &unused, const QString &opening,
    const QString &closing);

} // namespace qv_stdfu_mod
