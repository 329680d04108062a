#include "support/test_database.h"

#include "frame/schema.h"
#include "platform/db/engine.h"
#include "runtime/data/app_database.h"

#include <algorithm>
#include <cstring>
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

void TestDatabase::addOwnCollation(db::Database &database, const char *name)
{
    const auto byteOrder = [](void *, int lengthA, const void *a, int lengthB, const void *b) {
        const int c = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
        return c != 0 ? c : lengthA - lengthB;
    };
    if (sqlite3_create_collation(db::engineHandle(database), name, SQLITE_UTF8, nullptr, byteOrder)
        != SQLITE_OK)
        throw std::runtime_error("the collation could not be added");
}
