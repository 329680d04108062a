// Shared helpers of the agent tests: rows written straight into the test database, row counts.
#pragma once

#include "support/table_rows.h"

namespace agents_test {

using table_rows::I;
using table_rows::insert;
using table_rows::L;
using table_rows::Row;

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
