// What the deed list reads of one monthly declaration, on the database it is given: the deeds in
// the list's order with the places of its columns, the due date and the agent. A read that fails
// gives false with its error; saying so is the caller's.
#pragma once

#include "deedlist/deed_list_rows.h"
#include "platform/db/database.h"
#include "platform/db/table_cursor.h"
#include "platform/values/date.h"

#include <QString>
#include <functional>

namespace deedlist {

// Reads the declaration's deeds in protocol, number, year, bis and sequence order and hands each
// to the visitor: the cursor standing on its header and the places of the list's columns in it
// (ListedDeed::FieldCount of them, in the list's order). The visitor may stop the walk by
// returning false. False with the error when a read failed.
using DeedVisitor
    = std::function<bool(const db::TableCursor &deed, const db::TableCursor::Field *columns)>;
bool readDeeds(db::Database &database, const Declaration &declaration, const DeedVisitor &visit,
    db::DbError *error);

// The declaration's due date; the empty date when it has no row.
bool readDueDate(
    db::Database &database, const Declaration &declaration, Date *dueDate, db::DbError *error);

// The declaration's agent as the agents' table holds it: its key and name; both empty when it
// has no row.
bool readAgent(db::Database &database, const Declaration &declaration, QString *key, QString *name,
    db::DbError *error);

} // namespace deedlist
