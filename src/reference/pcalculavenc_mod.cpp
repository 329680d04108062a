/*
 * Works out the stamp-tax deadline by counting 15 or 45 working days through PVENFINAL_MOD, then
 * measures how far the operation date lies past that deadline.
 */
#include "pcalculavenc_mod.h"

#include "agents/agents_support.h"
#include "pvenfinal_mod.h"

namespace PCALCULAVENC_MOD {

bool Execute(const Date &instrumentDate, const Date &operationDate, const QString &provincial,
    Date &deadline, qint32 &daysLate)
{
    if (instrumentDate.isEmpty())
        return true;
    const qint32 workingDays = trimRight(provincial) == QLatin1String("S") ? 15 : 45;
    Date due;
    if (!PVENFINAL_MOD::Execute(instrumentDate, workingDays, due))
        return false;
    const qint64 late = operationDate.wholeDay() - due.wholeDay();
    deadline = due;
    // For example, a deadline on day number 100 and an operation on day 103 give 3; an operation
    // on or before the deadline gives 0.
    daysLate = late > 0 ? qint32(late) : 0;
    return true;
}

} // namespace PCALCULAVENC_MOD
