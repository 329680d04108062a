// One prepared SQL statement of a connection: bound values, stepped row by row, columns read as
// values of a field's type; finalized when it goes out of scope.
#pragma once

#include "platform/db/db_error.h"
#include "platform/db/schema_def.h"
#include "platform/values/variant.h"

#include <QByteArray>
#include <QString>

struct sqlite3_stmt;

namespace db {

class Database;

class Statement
{
public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    // Prepares the statement; isValid() says whether it could be (error says why not).
    Statement(Database &db, const QString &sql, DbError *error = nullptr);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Positions count from 1. With a field the value is checked against it (width, range, type)
    // and stored as that field stores it.
    bool bind(int position, const Variant &value, const FieldDef *field = nullptr,
        DbError *error = nullptr);
    bool bindInt(int position, qint64 value);
    bool bindNull(int position);
    // The text is not copied: it must stay alive and unchanged until the statement has run.
    bool bindHeldText(int position, const QByteArray &utf8);
    // The text is copied.
    bool bindText(int position, const char *utf8, int bytes);
    // A value already checked and in its field's kind; a text or a date is written into held,
    // which must stay unchanged until the statement has run.
    bool bindStored(int position, const Variant &value, const FieldDef &field, QByteArray &held);

    // One step; an error is kept as the connection's last error and given back.
    Step step(DbError *error = nullptr);
    // Steps to the end (a statement that returns no rows); false on an error.
    bool run(DbError *error = nullptr);
    // Back to the start with the values still bound; clearBindings() binds Null everywhere.
    void reset();
    void clearBindings();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    // The column as a value of the field's type; without a field, typed from the column's
    // declared type or its stored value.
    Variant value(int column, const FieldDef *field = nullptr) const;

    Database *database() const { return m_db; }

private:
    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace db
