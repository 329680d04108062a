// The record edit that waits while another user holds the row: every procedure that updates or
// deletes a row starts its edit through EditWithRetry.
#pragma once

#include "platform/db/table_cursor.h"

namespace qv_stdfu_mod {

struct EditOutcome
{
    bool started = false; // the cursor is in edit mode
    bool waited = false; // at least one attempt met a lock
    bool cancelled = false; // the user gave up waiting
    db::DbError error; // why the edit did not start
};

// Starts the edit of the cursor's current row. While the row is locked elsewhere it waits about
// two seconds between attempts, keeping the window system alive; once the lock has lasted about
// ten seconds the user is asked "Reintentar" or "Cancelar". Any other error ends the attempt and
// is handed back in the outcome. Returns true when at least one wait took place.
bool EditWithRetry(db::TableCursor &cursor, EditOutcome *outcome = nullptr);

// Tests shorten the waits.
void setLockWaits(int retryIntervalMs, int askAfterMs);

} // namespace qv_stdfu_mod
