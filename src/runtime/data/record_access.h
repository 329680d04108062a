// The record-access conventions every store procedure follows: find on a key prefix, the range
// loop over the rows that match it, and insert, update and delete of one row, each write in its
// own transaction and each failure handed back to the caller.
#pragma once

#include "platform/db/table_cursor.h"

#include <functional>
#include <variant>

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

// A row struct's columns: the column name and the member that holds it, so that a store reads
// and writes its row from one list.
template <class Row> struct Column
{
    const char *name;
    std::variant<QString Row::*, qint16 Row::*, qint32 Row::*, Currency Row::*, Date Row::*> member;
};

// The value a member holds before anything is read: Date's is the empty date.
template <class T> T blank()
{
    if constexpr (std::is_same_v<T, Date>)
        return EmptyDate;
    else
        return T {};
}

// Reads the listed columns of the current row into the struct.
template <class Row, class Columns>
void readColumns(const db::TableCursor &cursor, Row &row, const Columns &columns)
{
    for (const Column<Row> &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    row.*member = cursor.text(name);
                else if constexpr (std::is_same_v<T, Currency>)
                    row.*member = cursor.currency(name);
                else if constexpr (std::is_same_v<T, Date>)
                    row.*member = cursor.date(name);
                else
                    row.*member = T(cursor.number(name));
            },
            c.member);
    }
}

// Sets the listed columns from the struct; false at the first value the cursor refuses.
template <class Row, class Columns>
bool writeColumns(db::TableCursor &cursor, const Row &row, const Columns &columns)
{
    for (const Column<Row> &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        const Variant value = std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<T, qint16>)
                    return Variant::integer(row.*member);
                else if constexpr (std::is_same_v<T, qint32>)
                    return Variant::longValue(row.*member);
                else
                    return Variant(row.*member);
            },
            c.member);
        if (!cursor.setValue(name, value))
            return false;
    }
    return true;
}

inline const QString DuplicateMessage = QStringLiteral("Ya existe el registro");

} // namespace record_access
