// The calendar parts of a day-number date and the writing of a date by picture: the common
// ground of the date conversions.
#pragma once

#include "platform/values/date.h"
#include "platform/values/variant.h"

#include <QString>
#include <cstdint>

namespace date_parts {

struct Parts
{
    int year = 100, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Calendar parts, the time rounded to whole seconds.
Parts split(Date date);
// A day number with a time of day: added from day 0 on, subtracted before.
Date withTime(double dayNumber, double time);
// Two-digit years: 0-39 are 2000-2039, 40-99 are 1940-1999.
int fullYear(int twoDigitYear);
// A whole number from a loosely typed value, halves to even; out-of-range values are clamped.
int64_t wholeOf(const Variant &value);
// Writes the date by a date picture; "/" and ":" print as they stand.
QString format(Date date, QStringView picture);
// Adds a number of intervals ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s"); an
// unknown interval leaves the date as it is.
Date add(const QString &interval, int64_t number, Date date);

} // namespace date_parts
