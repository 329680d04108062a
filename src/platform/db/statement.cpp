#include "platform/db/statement.h"

#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <utility>

namespace db {

Statement::Statement(Database &db, const QString &sql, DbError *error)
    : m_db(&db)
    , m_stmt(db.prepare(sql, error))
{ }

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
{ }

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

bool Statement::bind(int position, const Variant &value, const FieldDef *field, DbError *error)
{
    return m_stmt && Database::bindValue(m_stmt, position, value, field, error);
}

bool Statement::bindInt(int position, qint64 value)
{
    return m_stmt && sqlite3_bind_int64(m_stmt, position, value) == SQLITE_OK;
}

bool Statement::bindNull(int position)
{
    return m_stmt && sqlite3_bind_null(m_stmt, position) == SQLITE_OK;
}

bool Statement::bindHeldText(int position, const QByteArray &utf8)
{
    return m_stmt
        && sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC)
        == SQLITE_OK;
}

bool Statement::bindText(int position, const char *utf8, int bytes)
{
    return m_stmt
        && sqlite3_bind_text(m_stmt, position, utf8, bytes, SQLITE_TRANSIENT) == SQLITE_OK;
}

Statement::Step Statement::step(DbError *error)
{
    if (!m_stmt) {
        if (error)
            *error = { ErrGeneral, QStringLiteral("No se pudo preparar la consulta.") };
        return Step::Error;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    const DbError e = m_db->errorFromEngine(rc);
    m_db->setLastError(e);
    if (error)
        *error = e;
    return Step::Error;
}

bool Statement::run(DbError *error)
{
    Step s;
    while ((s = step(error)) == Step::Row) { }
    reset();
    return s == Step::Done;
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

void Statement::clearBindings()
{
    if (m_stmt)
        sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

bool Statement::isNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

QString Statement::text(int column) const
{
    if (!m_stmt)
        return QString();
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, column));
}

Variant Statement::value(int column, const FieldDef *field) const
{
    return m_stmt ? Database::columnValue(m_stmt, column, field) : Variant::null();
}

} // namespace db
