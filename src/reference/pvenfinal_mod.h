// Counts working days forward from a date, skipping Saturdays, Sundays and the non-working dates
// of table FERIADO; the step under an instrument's deadline.
#pragma once

#include "platform/values/date.h"

namespace PVENFINAL_MOD {

// result = start moved forward by days working days. Each step moves past every non-working date
// of a run (weekends between them not counted); days of 0 or less give start unchanged, whatever
// day it is.
// False, after the database error box, when the non-working dates cannot be read; result is
// then left as it was.
bool Execute(const Date &start, const qint32 &days, Date &result);

} // namespace PVENFINAL_MOD
