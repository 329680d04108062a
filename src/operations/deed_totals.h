// The count and perceived total of a deed's operation lines, and the header fields that carry
// them, so that a line written or deleted leaves the header agreeing with its lines.
#pragma once

#include "operations/deed_key.h"
#include "platform/values/currency.h"

namespace deed_totals {

struct LineTotals
{
    int count = 0; // lines numbered above 0
    Currency perceived; // their PDetImpSel where PDetPercibe is "S"
};
bool lineTotals(db::Database &database, const operations::DeedKey &key, LineTotals *totals,
    db::DbError *error);

// Writes the line count and perceived total on the stored header (PCabCantOper, PCabTotalSel);
// a deed without a header is no error. Runs inside the caller's write transaction.
bool refreshHeaderTotals(
    db::Database &database, const operations::DeedKey &key, db::DbError *error);

} // namespace deed_totals
