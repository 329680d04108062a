// The engine's own calls, for the side of a comparison that does the layer's work without it:
// values read and bound as the layer reads and stores them.
#pragma once

#include "platform/db/schema_def.h"
#include "platform/values/variant.h"

#include <QString>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

// Column i of the current row as the layer would give it.
inline Variant rawValue(sqlite3_stmt *s, int i, db::FieldType type)
{
    // NULL is checked first, so no conversion below ever sees a NULL column.
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return Variant::null();
    switch (type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return Variant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i)));
    case db::FieldType::Integer:
        // Integer fields are narrowed to 16 bits. Long fields are read with sqlite3_column_int,
        // which gives 32 bits.
        return Variant::integer(int16_t(sqlite3_column_int(s, i)));
    case db::FieldType::Long:
        return Variant::longValue(sqlite3_column_int(s, i));
    case db::FieldType::Currency:
        // Currency is stored as its raw 64-bit integer and rebuilt from it without any scaling
        // here.
        return Variant(Currency::fromRaw(sqlite3_column_int64(s, i)));
    case db::FieldType::Double:
        return Variant(sqlite3_column_double(s, i));
    case db::FieldType::Date: {
        // A date is stored as ISO text. Text that does not parse becomes null rather than ending
        // the read.
        const auto d = Date::fromIso(
            reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
        return d ? Variant(*d) : Variant::null();
    }
    }
    // Reached only for a type the switch does not list, which gives null.
    return Variant::null();
}

// A value bound as the layer stores it.
inline void rawBind(sqlite3_stmt *s, int position, const Variant &v, db::FieldType type)
{
    // A null value is bound as SQL NULL whatever the field's type, matching rawValue's first
    // check.
    if (v.isNull()) {
        sqlite3_bind_null(s, position);
        return;
    }
    switch (type) {
    case db::FieldType::Text:
    case db::FieldType::Memo: {
        const QByteArray t = v.toText().toUtf8();
        sqlite3_bind_text(s, position, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case db::FieldType::Integer:
    case db::FieldType::Long:
        // Both integer widths are bound as 64-bit integers, so no narrowing happens on the way in.
        sqlite3_bind_int64(s, position, v.toInt64());
        return;
    case db::FieldType::Currency:
        sqlite3_bind_int64(s, position, v.toCurrency().raw());
        return;
    case db::FieldType::Double:
        sqlite3_bind_double(s, position, v.toDouble());
        return;
    case db::FieldType::Date: {
        // Dates are bound as their ISO text, the same form rawValue parses back.
        const QByteArray t = v.toDate().toIso().toUtf8();
        sqlite3_bind_text(s, position, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

inline sqlite3_stmt *rawPrepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    const QByteArray q = sql.toUtf8();
    // A statement that fails to prepare prints the engine's message and aborts, so callers never
    // receive a null statement.
    if (sqlite3_prepare_v2(db, q.constData(), int(q.size()), &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return s;
}

inline void rawExec(sqlite3 *db, const QString &sql)
{
    // sqlite3_exec runs every statement in the text, so one call can both begin the transaction
    // and empty the table.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

} // namespace bench
