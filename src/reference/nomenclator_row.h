// Reading and writing one OPERA row as the nomenclator's values, for the lookup and the import.
#pragma once

#include "platform/db/table_cursor.h"
#include "ptraenomencla_mod.h"

namespace nomenclator_row {

// The row under the cursor; a Null reads as 0 or the empty text.
void load(const db::TableCursor &cursor, PTRAENOMENCLA_MOD::OperaValues &values);
// Sets every field but OperaNro of the row being added or edited.
bool assign(
    db::TableCursor &cursor, const PTRAENOMENCLA_MOD::OperaValues &values, db::DbError *error);

} // namespace nomenclator_row
