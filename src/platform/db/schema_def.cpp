/*
 * Maps the schema structs to and from SQL text. It classifies engine error numbers as lock errors
 * and turns a field's type into the declared type written into the database. fromDeclared parses
 * such a declaration back: each type declaredType writes comes back as the same type, and VARCHAR,
 * CHAR, INT, REAL and an empty declaration are also taken. Tables find fields and indexes by name
 * ignoring case, and program identifiers are checked and wrapped in double quotes.
 */
#include "platform/db/schema_def.h"
#include "platform/db/db_error.h"

#include <QRegularExpression>

namespace db {

// Only the listed numbers count as lock errors; any other number, 0 included, does not.
bool DbError::isLockError(int number)
{
    switch (number) {
    case 3008:
    case 3009:
    case 3046:
    case 3158:
    case 3186:
    case 3187:
    case 3188:
    case 3189:
    case 3202:
    case 3211:
    case 3212:
    case 3260:
        return true;
    default:
        return false;
    }
}

QString FieldDef::declaredType() const
{
    switch (type) {
    case FieldType::Text:
        // Only Text carries its width, e.g. width 50 gives TEXT(50); Memo is a bare TEXT, so
        // fromDeclared tells the two apart by the parentheses.
        return QStringLiteral("TEXT(%1)").arg(width);
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    }
    // Reached only with a value outside the enum; an empty declaration reads back through
    // fromDeclared as Memo.
    return QString();
}

std::optional<FieldDef> FieldDef::fromDeclared(const QString &name, const QString &declared)
{
    FieldDef f;
    f.name = name;
    // Trimmed and upper-cased, so " varchar(20) " matches like "VARCHAR(20)"; a width too large
    // for an int makes toInt give 0.
    const QString d = declared.trimmed().toUpper();
    static const QRegularExpression text(QStringLiteral("^(?:TEXT|VARCHAR|CHAR)\\s*\\((\\d+)\\)$"));
    const auto m = text.match(d);
    if (m.hasMatch()) {
        f.type = FieldType::Text;
        f.width = m.captured(1).toInt();
    } else if (d == QLatin1String("TEXT") || d == QLatin1String("MEMO") || d.isEmpty()) {
        f.type = FieldType::Memo;
    } else if (d == QLatin1String("SMALLINT")) {
        f.type = FieldType::Integer;
    } else if (d == QLatin1String("INTEGER") || d == QLatin1String("INT")) {
        f.type = FieldType::Long;
    } else if (d == QLatin1String("CURRENCY")) {
        f.type = FieldType::Currency;
    } else if (d == QLatin1String("DOUBLE") || d == QLatin1String("REAL")) {
        f.type = FieldType::Double;
    } else if (d == QLatin1String("DATETIME")) {
        f.type = FieldType::Date;
    } else {
        // Any other declaration, e.g. BLOB or NUMERIC, gives no definition rather than a guessed
        // type.
        return std::nullopt;
    }
    return f;
}

int TableDef::fieldIndex(const QString &n) const
{
    // Linear search; if two names differ only by case, the first one wins.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef *TableDef::field(const QString &n) const
{
    const int i = fieldIndex(n);
    // The pointer points into fields and is valid only while that list is not changed.
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef *TableDef::index(const QString &n) const
{
    for (const auto &ix : indexes)
        if (ix.name.compare(n, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

bool quoteIdentifier(const QString &name, QString *quoted)
{
    // One letter, digit or underscore, then up to 63 more of those or blanks, so 1 to 64
    // characters; no quote character can pass, so the name is wrapped without escaping.
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ ]{0,63}$"));
    // On no match *quoted is left as it was.
    if (!ok.match(name).hasMatch())
        return false;
    *quoted = QLatin1Char('"') + name + QLatin1Char('"');
    return true;
}

} // namespace db
