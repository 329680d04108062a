/*
 * Runs one SQL statement with its bound values and walks the result forward, copying each row's
 * columns into Variants so they stay readable until the next step. open() must come first: it
 * finalizes any earlier statement, prepares and binds afresh, takes the column names and steps to
 * the first row. moveNext() then replaces the held row; a failed step leaves no row, sets
 * readError and the connection's last error.
 */
#include "platform/db/dynaset.h"

#include <sqlcipher/sqlite3.h>

namespace db {

Dynaset::Dynaset(Database &db, const QString &sql, const QList<Variant> &params)
    : m_db(db)
    , m_sql(sql)
    , m_params(params)
{ }

Dynaset::~Dynaset()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool Dynaset::open(DbError *error)
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_hasRow = false;
    m_stmt = m_db.prepare(m_sql, error);
    if (!m_stmt)
        return false;
    for (int i = 0; i < m_params.size(); ++i) {
        // No field definition is passed, so each value binds by its own kind; positions start at
        // 1, so m_params[0] goes to position 1.
        if (!Database::bindValue(m_stmt, i + 1, m_params[i], nullptr, error)) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return false;
        }
    }
    m_names.clear();
    for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
        m_names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    moveNext();
    if (m_readError) {
        if (error)
            *error = m_readError;
        return false;
    }
    return true;
}

void Dynaset::moveNext()
{
    if (!m_stmt)
        return;
    const int rc = sqlite3_step(m_stmt);
    m_hasRow = rc == SQLITE_ROW;
    m_row.clear();
    m_readError.clear();
    if (m_hasRow) {
        for (int i = 0; i < m_names.size(); ++i)
            m_row << Database::columnValue(m_stmt, i, nullptr);
    } else {
        if (rc != SQLITE_DONE) {
            m_readError = m_db.errorFromEngine(rc);
            m_db.setLastError(m_readError);
        }
        // Reset after the last row or an error, so a further moveNext() runs the statement again
        // from its first row with the same binds.
        sqlite3_reset(m_stmt);
    }
}

Variant Dynaset::value(int i) const
{
    return m_hasRow && i >= 0 && i < m_row.size() ? m_row[i] : Variant::null();
}

Variant Dynaset::value(const QString &field) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(field, Qt::CaseInsensitive) == 0)
            return value(i);
    return Variant::null();
}

} // namespace db
