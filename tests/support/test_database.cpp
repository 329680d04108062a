/*
 * Creates QV_DATA.MDB in the fixture's temporary folder with the fixed password, adds the schema
 * when asked, and makes it the application database. Each failed open throws runtime_error with
 * the database's error text. reopen goes through close, then opens the same file read-write and
 * makes it AppDb again.
 */
#include "support/test_database.h"

#include "frame/schema.h"
#include "runtime/data/app_database.h"

#include <stdexcept>

TestDatabase::TestDatabase(bool withSchema)
{
    m_path = m_dir.filePath(QStringLiteral("QV_DATA.MDB"));
    db::DbError e;
    m_db = db::Database::open(m_path, password(), db::Database::OpenMode::Create, &e);
    if (!m_db)
        throw std::runtime_error(e.text.toStdString());
    if (withSchema && !schema::ensure(*m_db, &e))
        throw std::runtime_error(e.text.toStdString());
    setAppDb(m_db.get());
}

TestDatabase::~TestDatabase()
{
    close();
}

void TestDatabase::close()
{
    // AppDb is cleared only while it still points at this connection; one set elsewhere is left
    // alone.
    if (AppDb() == m_db.get())
        setAppDb(nullptr);
    m_db.reset();
}

std::unique_ptr<db::Database> TestDatabase::openSecond() const
{
    db::DbError e;
    auto second = db::Database::open(m_path, password(), db::Database::OpenMode::ReadWrite, &e);
    if (!second)
        throw std::runtime_error(e.text.toStdString());
    return second;
}

void TestDatabase::reopen()
{
    close();
    db::DbError e;
    m_db = db::Database::open(m_path, password(), db::Database::OpenMode::ReadWrite, &e);
    if (!m_db)
        throw std::runtime_error(e.text.toStdString());
    setAppDb(m_db.get());
}
