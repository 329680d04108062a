// A fresh encrypted database in a temporary folder, with the whole schema unless asked for an
// empty file; it is AppDb for the lifetime of the fixture.
#pragma once

#include "platform/db/database.h"

#include <QTemporaryDir>
#include <memory>

class TestDatabase
{
public:
    explicit TestDatabase(bool withSchema = true);
    ~TestDatabase();

    db::Database &db() { return *m_db; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    static QString password() { return QStringLiteral("test-password-Ñ1"); }

    // Another connection to the same file, as a second copy of the program would have.
    std::unique_ptr<db::Database> openSecond() const;
    // Closes and opens the file again (a restart).
    void reopen();
    void close();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Database> m_db;
};
