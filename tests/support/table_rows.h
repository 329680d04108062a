// Rows written straight into a test database, for tests that set up the tables a procedure
// reads: typed 16- and 32-bit values and a field list inserted in one write.
#pragma once

#include "platform/db/table_cursor.h"
#include "runtime/data/record_access.h"

#include <QPair>
#include <QStringList>
#include <gtest/gtest.h>

namespace table_rows {

inline Variant I(int v)
{
    return Variant::integer(int16_t(v));
}
inline Variant L(int v)
{
    return Variant::longValue(v);
}

using Row = QList<QPair<QString, Variant>>;

inline void insert(db::Database &d, const QString &table, const Row &row)
{
    db::TableCursor c(d, table);
    ASSERT_TRUE(c.open());
    const auto st = record_access::insertRow(c, [&](db::TableCursor &r) {
        for (const auto &[field, value] : row)
            if (!r.setValue(field, value))
                return false;
        return true;
    });
    ASSERT_TRUE(st.ok()) << table.toStdString() << ": " << st.error.text.toStdString();
}

// What the database error box shows when a test trigger refuses a write to the file.
inline QStringList forcedFailureShown(const QString &path)
{
    return {
        QStringLiteral("Error No.  3000 : Error en la base de datos %1.\nforced failure").arg(path)
    };
}

} // namespace table_rows
