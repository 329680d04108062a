// The record-access conventions every store procedure follows: find on a key prefix, the range
// loop over the rows that match it, and insert, update and delete of one row, each write in its
// own transaction and each failure handed back to the caller.
#pragma once

#include "platform/db/table_cursor.h"

#include <functional>

namespace record_access {

struct WriteStatus
{
    int duplicate = 0; // 1 when the key already existed (insert)
    QString message; // "Ya existe el registro" on a duplicate key
    bool notFound = false; // update/delete: no row with that key, or it changed meanwhile
    bool cancelled = false; // the user gave up waiting for a lock
    bool waited = false; // the edit met a lock and waited
    db::DbError error; // the failure, a duplicate key included

    bool ok() const { return !error && !notFound && !cancelled; }
};

// Assigns the fields of the row; false stops the write (the cursor keeps the refused value's
// error).
using Assign = std::function<bool(db::TableCursor &)>;

// Shows a read error of a walk (a damaged file, a failed read) through the database error
// message; true when there was one, so that the rows read are not taken for all of them.
bool reportReadError(const db::DbError &readError);

// Seek ">=" on the key prefix; true when the row found has exactly that key. A read error is
// shown and gives false.
bool find(db::TableCursor &cursor, const QList<Variant> &key);

// The range loop: calls body for each row whose leading index fields equal the key, in index
// order, until it returns false. Returns the number of rows visited, or -1 when the rows could
// not be read (cursor.readError() says why; nothing is shown).
int forEachMatching(db::TableCursor &cursor, const QList<Variant> &key,
    const std::function<bool(db::TableCursor &)> &body);

WriteStatus insertRow(db::TableCursor &cursor, const Assign &assign);
WriteStatus updateRow(db::TableCursor &cursor, const QList<Variant> &key, const Assign &assign);
WriteStatus deleteRow(db::TableCursor &cursor, const QList<Variant> &key);

inline const QString DuplicateMessage = QStringLiteral("Ya existe el registro");

} // namespace record_access
