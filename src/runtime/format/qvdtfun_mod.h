// Date services: dates shown by picture ("dd/mm/yyyy", "hh:nn"), built from year, month and
// day, split, compared and moved. The empty date (0100-01-01) shows as an empty text.
#pragma once

#include "platform/values/date.h"
#include "platform/values/variant.h"

#include <QString>

namespace qvdtfun_mod {

// The value by a date picture (d dd m mm yy yyyy h hh n nn s ss, "/" ":" as they stand, "\"
// for a literal); empty for Null or the empty date unless the picture begins with "hh".
QString DateToText(const Variant &value, const QString &picture);
// The date of a year (0-39 read as 2000-2039, 40-99 as 1940-1999), month and day; the empty
// date when the month or day is impossible. A year outside 100-9999 also gives the empty date
// and sets *yearOutOfRange, so a bad imported date cannot abort an import half way.
Date YmdToDate(
    const Variant &year, const Variant &month, const Variant &day, bool *yearOutOfRange = nullptr);
// YmdToDate plus the time (added from day 0 on, subtracted before).
Date YmdHmsToDateTime(const Variant &year, const Variant &month, const Variant &day,
    const Variant &hour, const Variant &minute, const Variant &second,
    bool *yearOutOfRange = nullptr);
// The value's date without its time.
Date DateOnly(const Variant &value);
// 1-12, or 0 for the empty date.
int MonthOf(Date date);

QString DateToTextPlain(const Variant &value, const QString &picture);
// DateToTextPlain, or the picture with its date letters blanked when that is empty.
QString DateToTextBlank(const Variant &value, const QString &picture);
// "01/01/100" for Null or the empty date.
QString DateToTextEmptyLiteral(const Variant &value, const QString &picture);
// Date and time by kinds: date kind 0 none, -1 or 8 the picture as given, else a four-digit
// year; time kind 0 none, 2 "hh", 5 "hh:nn", 8 "hh:nn:ss". A time part of the picture wins.
QString DateTimeToText(const Variant &value, int &dateKind, int &timeKind, QString &picture);
QString DateTimeToTextBlank(const Variant &value, int &dateKind, int &timeKind, QString &picture);
void SplitDatePicture(
    int &dateKind, int &timeKind, QString &picture, QString &datePicture, QString &timePicture);
// Lower-case "y", "m" and "d" of the picture become blanks.
QString BlankDatePicture(const QString &picture);

// first <op> second with ">", "<", "=", ">=", "<=", "<>"; times within one day before day 0
// compare in their chronological order.
bool CompareDateTimes(const Variant &first, const QString &op, Date second);
// Adds intervals ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s") and keeps whole
// seconds; the empty date stays empty.
Date AddToDateTime(const QString &interval, const Variant &number, Date date);
Date DateAddKeepEmpty(const QString &interval, const Variant &number, Date date);
// A time held on the empty day moved to day 0, and back.
Date TimeFromEmptyDay(Date value);
Date TimeToEmptyDay(Date value);
// The last day of the date's month at 23:59:59.
Date EndOfMonth(const Variant &date);

// "yyyymmdd", "yyyymmddhhnnss", "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss"; day 0 on any error.
Date CompactTextToDate(const QString &text);
Date CompactTextToDateTime(const QString &text);
Date IsoTextToDate(const QString &text);
Date IsoTextToDateTime(const QString &text);
QString DateToCompactText(Date date);
QString DateTimeToCompactText(Date date);

} // namespace qvdtfun_mod
