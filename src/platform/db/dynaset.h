// A read-only result of an SQL statement with bound values, walked forward row by row, fields by
// name or position; values are typed from the columns' declared types.
#pragma once

#include "platform/db/database.h"

namespace db {

class Dynaset
{
public:
    Dynaset(Database &db, const QString &sql, const QList<Variant> &params = {});
    ~Dynaset();
    Dynaset(const Dynaset &) = delete;
    Dynaset &operator=(const Dynaset &) = delete;

    // Runs the statement and moves to the first row; false when even that row cannot be read.
    bool open(DbError *error = nullptr);
    bool eof() const { return !m_hasRow; }
    void moveNext();
    // Set when the last step could not read (a damaged file): eof() is then not the end of the
    // rows.
    const DbError &readError() const { return m_readError; }

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names.value(i); }
    Variant value(int i) const;
    Variant value(const QString &field) const;

private:
    Database &m_db;
    QString m_sql;
    QList<Variant> m_params;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_hasRow = false;
    QStringList m_names;
    QList<Variant> m_row;
    DbError m_readError;
};

} // namespace db
