// Shared helpers of the agent tests: rows written straight into the test database, row counts.
#pragma once

#include "platform/db/table_cursor.h"
#include "runtime/record_access.h"

#include <QPair>
#include <gtest/gtest.h>

namespace agents_test {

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

// Rows of the table, or only those of one agent (right-trimmed code).
inline int count(db::Database &d, const QString &table, const QString &agent = QString())
{
    db::TableCursor c(d, table);
    EXPECT_TRUE(c.open());
    int n = 0;
    for (; !c.eof(); c.moveNext()) {
        QString code = c.text("MaeAgente");
        while (code.endsWith(QLatin1Char(' ')))
            code.chop(1);
        if (agent.isNull() || code == agent)
            ++n;
    }
    return n;
}

inline void addLocality(
    db::Database &d, int code, const QString &postal, const QString &name, int province = 1)
{
    insert(d, "LOCALIDAD",
        { { "LocCod", I(code) }, { "LocProv", I(province) }, { "LocDes", name },
            { "LocPos", postal } });
}

} // namespace agents_test
