// Shared helpers of the reference-table tests: rows written straight into the test database,
// a whole table as text to compare before and after, and import files written to a folder.
#pragma once

#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/modal.h"
#include "support/readable_texts.h"
#include "support/table_rows.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

inline void addDueDate(
    int year, int month, int group, const Date &due, const QString &description = "PERIODO")
{
    insert("VENAGENTE",
        { { "VenAno", I(year) }, { "VenMes", I(month) }, { "VenDia", I(group) },
            { "VenFecha", due }, { "VenDesc", description } });
}

inline void addOperation(int code, const QString &caption, const char *rate)
{
    insert("OPERA",
        { { "OperaNro", I(code) }, { "OperaConcepto", caption },
            { "OperaAlic", *Currency::fromText(rate) } });
}

// One nomenclator line: code, the five texts, then the fifteen numbers.
inline QString operaLine(int code, const QString &caption, const QString &rates = "0.01")
{
    return QString("%1|%2|DESCRIPCION %1|NORMA 1|NORMA 2|CALCULO|100|1|%3|10|0|0.015|15|0|"
                   "0.016|16|0|0.017|17|2.5|1\r\n")
        .arg(code)
        .arg(caption, rates);
}

// The file dialog answered with the file, or cancelled for an empty name.
class FileChoice
{
public:
    explicit FileChoice(const QString &path, QString *title = nullptr, QString *folder = nullptr)
        : m_runner([path, title, folder](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            if (title)
                *title = fd.windowTitle();
            if (folder)
                *folder = fd.directory().absolutePath();
            if (path.isEmpty()) {
                d.reject();
            } else {
                fd.selectFile(path);
                d.accept();
            }
            return fd.result();
        })
    { }

private:
    modal::ScopedRunner m_runner;
};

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

// An import file of bytes as they are.
inline QString writeBytes(
    const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = "IMPORTA.TXT")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// An import file in Windows-1252, as the files come.
inline QString writeFile(
    const QTemporaryDir &dir, const QString &text, const QString &name = "IMPORTA.TXT")
{
    QStringEncoder encode("windows-1252");
    return writeBytes(dir, encode(text), name);
}

// An import file as it is saved by an editor that writes UTF-8, with or without its mark.
inline QString writeUtf8File(
    const QTemporaryDir &dir, const QString &text, bool mark, const QString &name = "IMPORTA.TXT")
{
    return writeBytes(
        dir, (mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8(), name);
}

} // namespace reference_test
