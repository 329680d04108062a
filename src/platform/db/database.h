// One connection to an encrypted database file (or to a private in-memory database): opening
// with the installation's password, statements with bound values, nested transactions, the
// schema read back as definitions and changed through them, and backup.
//
// The engine stays behind this folder: callers speak through Database, Statement, TableCursor
// and Dynaset and never see a handle. A second, client-server backend for several workstations
// of one office would implement the same classes: open with a login in place of a file,
// Statement over its prepared statements (positional binds, typed columns), the row identity
// named by bookmarkColumn(), lastInsertId()/changes(), nested transactions with BEGIN/savepoint
// semantics and its lock errors mapped onto the same numbers, the schema read back as TableDef,
// addCounter(), and backup through its own dump; the work database stays a local in-memory one.
#pragma once

#include "platform/db/db_error.h"
#include "platform/db/schema_def.h"
#include "platform/values/variant.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class FieldSink;

// An open read of this connection that can give up its place and find it again later: a read
// left open pins an old snapshot, and the write lock could then never be taken.
class OpenRead
{
public:
    virtual ~OpenRead() = default;
    virtual void releaseRead() = 0;
    // The connection is closing: let go of everything of it (the holder may outlive it).
    virtual void databaseClosing() = 0;
};

class Database
{
public:
    enum class OpenMode { ReadWrite, ReadOnly, Create };

    struct OpenOptions
    {
        OpenMode mode = OpenMode::ReadWrite;
        // The first read locks the file for this connection alone until it is closed.
        bool exclusive = false;
        // A journal that is removed after each write instead of a log beside the file, so the
        // file stands alone wherever it is copied (backups).
        bool standalone = false;
    };

    // Opens an encrypted file with the password. Create makes the file, readable and writable
    // by its owner only, when it is missing. A wrong password, a damaged, foreign or empty file,
    // a missing file and a file that can only be read when writing was asked give an error
    // naming the file, never the password.
    static std::unique_ptr<Database> open(
        const QString &path, const QString &password, const OpenOptions &options, DbError *error);
    static std::unique_ptr<Database> open(
        const QString &path, const QString &password, OpenMode mode, DbError *error)
    {
        return open(path, password, OpenOptions { mode }, error);
    }
    // A private in-memory database (the work tables of the panels): nothing reaches the disk.
    static std::unique_ptr<Database> openMemory(DbError *error);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString filePath() const { return m_path; }
    const DbError &lastError() const { return m_lastError; }

    // How long a write waits, retrying, for a lock held elsewhere before it fails with a lock
    // error: the same for every write of the program.
    static constexpr int LockWaitMs = 10000;
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }

    // The first read or write locks the file until the connection closes.
    bool setExclusive(DbError *error = nullptr);

    bool execute(const QString &sql, const QList<Variant> &params = {}, DbError *error = nullptr);
    // The bookmark of the row the last insert of this connection added.
    qint64 lastInsertId() const;
    // Rows changed by the last insert, update or delete.
    int changes() const;
    // How SQL names the bookmark of a row (its identity, stable while the row lives).
    static QString bookmarkColumn() { return QStringLiteral("rowid"); }

    // Nested transactions: the outermost takes the write lock at once (BEGIN IMMEDIATE).
    bool beginTrans(DbError *error = nullptr);
    bool commitTrans(DbError *error = nullptr);
    bool rollbackTrans(DbError *error = nullptr);
    int transactionDepth() const { return int(m_frames.size()); }
    bool inTransaction() const { return !m_frames.empty(); }

    // The write lock of a pessimistic edit: taken when no transaction holds it yet, released by
    // the owner's update (commit) or cancel (rollback); one nested under a transaction is settled
    // when that transaction ends.
    bool acquireEditLock(const void *owner, DbError *error);
    // False with the error when the commit it ends fails: then nothing of the edit is stored.
    bool releaseEditLock(const void *owner, bool commit, DbError *error = nullptr);
    bool ownsEditLock(const void *owner) const;

    void addOpenRead(OpenRead *read) { m_reads.push_back(read); }
    void removeOpenRead(OpenRead *read) { std::erase(m_reads, read); }

    // Counts every change and transaction step: open cursors check it to find their place again.
    quint64 generation() const { return m_generation; }
    void touch() { ++m_generation; }

    // Schema: names compare without regard to case.
    QStringList tableNames();
    bool hasTable(const QString &name);
    const TableDef *tableDef(const QString &name, DbError *error = nullptr);
    bool createTable(const TableDef &def, DbError *error = nullptr);
    bool dropTable(const QString &name, DbError *error = nullptr);
    bool addField(const QString &table, const FieldDef &field, DbError *error = nullptr);
    bool createIndex(const QString &table, const IndexDef &index, DbError *error = nullptr);
    bool dropIndex(const QString &name, DbError *error = nullptr);
    // A counter field: a row added with it left empty gets the largest number so far plus 1.
    bool addCounter(const QString &table, const QString &field, DbError *error = nullptr);
    void invalidateSchema() { m_schema.clear(); }

    // The engine's idle step; kept for the procedures' closing convention.
    void freeLocks() { }

    bool integrityCheck(QString *report);
    // A consistent copy of the whole database into a new file (owner-only, standing alone
    // without a log beside it), encrypted with the same key.
    bool backupTo(const QString &path, const QString &password, DbError *error);
    // Removes a database file that no connection holds, with the journal files the engine keeps
    // beside it.
    static void removeFiles(const QString &path);

    // Checks a value against a field: width of texts, range of Integer and Long, type.
    static bool checkValue(const Variant &value, const FieldDef &field, DbError *error);

    void setLastError(const DbError &e) { m_lastError = e; }

private:
    friend class Statement;
    friend class TableCursor;
    friend class Dynaset;
    friend sqlite3 *engineHandle(Database &database);

    Database() = default;
    sqlite3_stmt *prepare(const QString &sql, DbError *error);
    DbError errorFromEngine(int rc) const;
    // A Spanish sentence naming the file, then the engine's own text.
    QString describedForUser(int rc, const QString &engineText) const;
    static bool bindValue(sqlite3_stmt *stmt, int position, const Variant &value,
        const FieldDef *field, DbError *error, bool check = true);
    // Binds a value that is already checked and in its field's kind; a text or a date is
    // written into held (no other copy is made), which must stay unchanged until the statement
    // has run.
    static bool bindHeld(sqlite3_stmt *stmt, int position, const Variant &value,
        const FieldDef &field, QByteArray &held);
    static Variant columnValue(sqlite3_stmt *stmt, int i, const FieldDef *field);
    // Column i as a value of the field's kind: handed to the sink, or as a Variant.
    static void readColumn(sqlite3_stmt *stmt, int i, const FieldDef &field, FieldSink &sink);
    static Variant typedValue(sqlite3_stmt *stmt, int i, const FieldDef &field);
    bool runTransactionStep(const QString &sql, DbError *error);
    bool beginImmediate(DbError *error);
    bool settleEditLocks(DbError *error);

    struct Frame
    {
        const void *editOwner = nullptr; // null for a transaction
        bool released = false;
        bool commit = true;
    };

    sqlite3 *m_db = nullptr;
    QString m_path;
    DbError m_lastError;
    int m_busyTimeout = LockWaitMs;
    quint64 m_generation = 0;
    std::vector<Frame> m_frames;
    std::vector<OpenRead *> m_reads;
    QHash<QString, TableDef> m_schema; // by upper-case table name
};

} // namespace db
