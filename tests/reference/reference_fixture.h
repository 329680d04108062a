// Shared helpers of the reference-table tests: rows written straight into the test database,
// a whole table as text to compare before and after, and import files written to a folder.
#pragma once

#include "platform/db/table_cursor.h"
#include "runtime/app_database.h"
#include "support/table_rows.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace reference_test {

inline Date day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

using table_rows::I;

inline void insert(const QString &table, const table_rows::Row &row)
{
    table_rows::insert(*AppDb(), table, row);
}

inline void addNonWorkingDay(const Date &d, const QString &description = "FERIADO")
{
    insert("FERIADO", { { "FeriadoFecha", d }, { "FeriadoDesc", description } });
}

// Every row of the table in its key order, one text a row: what an import must leave alone.
inline QStringList dump(const QString &table)
{
    db::TableCursor c(*AppDb(), table);
    EXPECT_TRUE(c.open());
    QStringList rows;
    for (; !c.eof(); c.moveNext()) {
        QStringList values;
        for (const auto &f : c.definition().fields)
            values << (c.value(f.name).isNull() ? "<null>" : c.value(f.name).toText());
        rows << values.join('|');
    }
    return rows;
}

// An import file in Windows-1252, as the files come.
inline QString writeFile(
    const QTemporaryDir &dir, const QString &text, const QString &name = "IMPORTA.TXT")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder encode("windows-1252");
    f.write(encode(text));
    return path;
}

} // namespace reference_test
