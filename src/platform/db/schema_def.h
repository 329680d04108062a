// Table, field and index definitions: what the schema code declares and what the layer reads back
// from an open database to type values, enforce widths and ranges, and walk indexes.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace db {

enum class FieldType { Text, Memo, Integer, Long, Currency, Double, Date };

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters, Text only
    bool required = false; // NOT NULL
    QString defaultValue; // SQL literal, empty for none

    // The declared type written into the database, and back.
    QString declaredType() const;
    static std::optional<FieldDef> fromDeclared(const QString &name, const QString &declared);
};

struct IndexColumn
{
    QString field;
    bool descending = false;
    QString collation; // empty: the column's own
};

struct IndexDef
{
    QString name;
    QList<IndexColumn> columns;
    bool unique = false;
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    int fieldIndex(const QString &name) const; // case-insensitive, -1 when missing
    const FieldDef *field(const QString &name) const;
    const IndexDef *index(const QString &name) const;
};

// Quotes an identifier that comes from the program (letters, digits, "_" and blanks, as the
// work tables' "01234_qv" and "QV SF LINE"); false when it does not look like one.
bool quoteIdentifier(const QString &name, QString *quoted);

} // namespace db
