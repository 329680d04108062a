/*
 * Wraps one SQLite connection. It opens a file, with an optional key, locking and journal mode, or
 * an in-memory work database. It turns engine result codes into the program's error numbers and
 * Spanish messages, binds and reads values by field type, and nests transactions. It also holds
 * edit locks, reads and changes the schema, checks integrity and makes backups. Errors go to an
 * optional DbError out-parameter, and engine errors are also kept in m_lastError. m_frames is the
 * transaction stack: the bottom frame is BEGIN IMMEDIATE and the ones above are savepoints named
 * kolva_N. Table definitions are cached in m_schema by upper-cased name and dropped whenever a
 * statement changes the schema.
 */
#include "platform/db/database.h"

#include "platform/db/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace db {

namespace {

// sqlite3_open_v2 leaves the handle null only when it cannot even allocate the connection, hence
// the fixed text for that case.
QString engineText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("sin memoria");
}

// Fills the error only when the caller passed one. It always returns false, so callers can write
// return fail(...).
bool fail(DbError *out, int number, const QString &text)
{
    if (out) {
        out->number = number;
        out->text = text;
    }
    return false;
}

// The engine's own words, when there are any, follow on a line of their own, for support.
QString cannotOpenText(const QString &path, const QString &engineWords)
{
    const QString what
        = QStringLiteral("No se puede abrir el archivo de base de datos %1.").arg(path);
    return engineWords.isEmpty() ? what : what + QLatin1Char('\n') + engineWords;
}

QString readOnlyText(const QString &path)
{
    return QStringLiteral("El archivo de base de datos %1 solo se puede leer: no se puede abrir "
                          "para escribir.")
        .arg(path);
}

// Builds one column definition: the quoted name, the declared type, NOT NULL, a DEFAULT copied
// verbatim as SQL text, and RTRIM collation for Text and Memo, so trailing spaces do not count in
// comparisons. For example, a required Text field Nombre gives "Nombre" <type> NOT NULL COLLATE
// RTRIM.
QString sqlOf(const FieldDef &f)
{
    QString quoted;
    quoteIdentifier(f.name, &quoted);
    QString s = quoted + QLatin1Char(' ') + f.declaredType();
    if (f.required)
        s += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isEmpty())
        s += QStringLiteral(" DEFAULT ") + f.defaultValue;
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        s += QStringLiteral(" COLLATE RTRIM");
    return s;
}

} // namespace

// Shared by bindValue, for a Currency that has already overflowed, and by errorFromEngine, for the
// engine's integer overflow, so both give the same number and text.
DbError overflowError()
{
    return { ErrNumericOverflow, QStringLiteral("El valor excede el rango de los importes.") };
}

DbError closedError()
{
    return { ErrGeneral, QStringLiteral("La base de datos está cerrada.") };
}

// The order matters: check the file, create it if asked, open it, apply the key, set the busy
// wait, refuse a read-only fallback, then run the setup statements. Every failure returns null
// with the error filled, and the destructor of d closes whatever handle was opened.
std::unique_ptr<Database> Database::open(
    const QString &path, const QString &password, const OpenOptions &options, DbError *error)
{
    const OpenMode mode = options.mode;
    const QFileInfo info(path);
    // With Create, a file that already exists is simply opened as it is.
    if (mode != OpenMode::Create && !info.exists()) {
        fail(error, ErrFileNotFound, QStringLiteral("No se encuentra el archivo %1.").arg(path));
        return nullptr;
    }
    // The engine would take an empty file for a new database and start writing into it.
    if (mode != OpenMode::Create && info.isFile() && info.size() == 0) {
        fail(error, ErrNotADatabase,
            QStringLiteral("El archivo de base de datos %1 está vacío.").arg(path));
        return nullptr;
    }
    if (mode == OpenMode::Create && !info.exists()) {
        // Made here rather than by the engine, so that it never takes the process's umask; the
        // engine gives its journal files the permissions of the database file.
        QFile made(path);
        // NewOnly also fails if the file appeared between the existence check and this call.
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            fail(error, ErrCannotOpen,
                QStringLiteral("No se puede crear el archivo de base de datos %1: la carpeta no "
                               "existe o no admite escritura.")
                    .arg(path));
            return nullptr;
        }
    }
    // Neither flag includes SQLITE_OPEN_CREATE, so the engine never makes the file itself. NOMUTEX
    // means the connection must not be used from two threads at once.
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    std::unique_ptr<Database> d(new Database);
    d->m_path = path;
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &d->m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The engine sets the handle even on failure, so its message can be read here before d
        // closes it.
        fail(error, ErrCannotOpen, cannotOpenText(path, engineText(d->m_db)));
        return nullptr;
    }
    // Extended codes are what let errorFromEngine tell unique, primary-key and not-null violations
    // apart; every other code is masked to its low byte.
    sqlite3_extended_result_codes(d->m_db, 1);
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        // A wrong key is not reported here; the catalogue read below is what detects it.
        if (sqlite3_key(d->m_db, key.constData(), key.size()) != SQLITE_OK) {
            fail(error, ErrCannotOpen, cannotOpenText(path, QString()));
            return nullptr;
        }
    }
    // Another program may hold the file at this very moment: the wait holds from the first read.
    d->setBusyTimeout(d->m_busyTimeout);
    // When the file is write-protected, a READWRITE open quietly falls back to read-only. That
    // fallback is caught here rather than at the first write.
    if (mode != OpenMode::ReadOnly && sqlite3_db_readonly(d->m_db, "main") == 1) {
        fail(error, ErrReadOnly, readOnlyText(path));
        return nullptr;
    }
    QStringList setup;
    // Set before the catalogue read, so the lock that read takes is the first one held in
    // exclusive mode.
    if (options.exclusive)
        setup << QStringLiteral("PRAGMA locking_mode=EXCLUSIVE");
    // Reading the catalogue proves the key: a wrong password and a foreign or damaged file
    // both fail here.
    setup << QStringLiteral("SELECT count(*) FROM sqlite_master");
    // The journal mode is set only on a writable connection. Standalone uses DELETE, so no -wal or
    // -shm files stay beside the file; backupTo relies on this for its copies.
    if (mode != OpenMode::ReadOnly)
        setup << (options.standalone ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                     : QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const QString &step : std::as_const(setup)) {
        rc = sqlite3_exec(d->m_db, step.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            continue;
        // The low byte is the primary code; for example, any SQLITE_BUSY variant masks down to
        // SQLITE_BUSY.
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB)
            fail(error, ErrNotValidPassword,
                QStringLiteral("El archivo de base de datos %1 no se puede leer con la contraseña "
                               "de esta instalación, o no es una base de datos de este programa.")
                    .arg(path));
        else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            fail(error, ErrLocked,
                QStringLiteral("El archivo de base de datos %1 está bloqueado por otro programa.")
                    .arg(path));
        else if (primary == SQLITE_READONLY)
            fail(error, ErrReadOnly, readOnlyText(path));
        else
            fail(error, ErrCannotOpen, cannotOpenText(path, engineText(d->m_db)));
        return nullptr;
    }
    // 8 MiB of pages (it grows only as pages are read): the taxpayer roll of a large office,
    // the one list read out of its table's order, fits whole, so its walk in name order decrypts
    // each page once; the other walks read their tables in key order, where more cache saves
    // little, and the three long lists open at once stay within what a desktop gives a program.
    sqlite3_exec(d->m_db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
    return d;
}

// Hands out the raw handle; the Database keeps ownership and closes it.
sqlite3 *engineHandle(Database &database)
{
    return database.m_db;
}

bool Database::setExclusive(DbError *error)
{
    return execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), {}, error);
}

qint64 Database::lastInsertId() const
{
    // Both read the state left by the latest statement on this connection, whichever caller ran
    // it.
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

// The work database has no file, key or journal setup. m_path is set to :memory: so
// describedForUser can name it as the work database.
std::unique_ptr<Database> Database::openMemory(DbError *error)
{
    std::unique_ptr<Database> d(new Database);
    d->m_path = QStringLiteral(":memory:");
    if (sqlite3_open_v2(":memory:", &d->m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        fail(
            error, ErrCannotOpen, QStringLiteral("No se puede crear la base de datos de trabajo."));
        return nullptr;
    }
    sqlite3_extended_result_codes(d->m_db, 1);
    // Sorts, index builds and statement journals stay in memory too: no temporary file.
    sqlite3_exec(d->m_db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    return d;
}

// The walk goes over a copy of m_reads, so a reader that unregisters itself inside databaseClosing
// does not disturb it. Any open frame is rolled back before the close, and sqlite3_close_v2 defers
// the real close until outstanding statements are finalized.
Database::~Database()
{
    for (OpenRead *r : std::vector<OpenRead *>(m_reads))
        r->databaseClosing();
    m_reads.clear();
    if (m_db) {
        if (!m_frames.empty())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
}

// The value is kept as well as applied; open applies the stored value to each new connection.
void Database::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    sqlite3_busy_timeout(m_db, milliseconds);
}

// Exact extended codes are checked first, then the engine's overflow text, then the primary code.
// For example, SQLITE_CONSTRAINT_UNIQUE gives ErrDuplicateKey, while SQLITE_BUSY_SNAPSHOT masks to
// SQLITE_BUSY and gives ErrLocked.
DbError Database::errorFromEngine(int rc) const
{
    DbError e;
    const QString text = engineText(m_db);
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        e.number = ErrDuplicateKey;
        e.text = QStringLiteral("Los cambios no se hicieron porque repetirían una clave de la "
                                "base de datos %1.\n%2")
                     .arg(m_path, text);
        return e;
    case SQLITE_CONSTRAINT_NOTNULL:
        e.number = ErrFieldRequired;
        e.text = QStringLiteral("Falta un dato obligatorio.\n%1").arg(text);
        return e;
    default:
        break;
    }
    // A sum of amounts beyond the range: the engine refuses to wrap it, as the program does.
    if (rc == SQLITE_ERROR && text == QLatin1String("integer overflow"))
        return overflowError();
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        e.number = ErrLocked;
        e.text = QStringLiteral("La base de datos %1 está bloqueada por otro usuario; no se pudo "
                                "grabar.\n%2")
                     .arg(m_path, text);
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        e.number = ErrNotADatabase;
        e.text = describedForUser(rc, text);
        break;
    // These share ErrGeneral with the default case; only the wording chosen by describedForUser
    // differs.
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        e.number = ErrGeneral;
        e.text = describedForUser(rc, text);
        break;
    default:
        e.number = ErrGeneral;
        e.text = describedForUser(rc, text);
        break;
    }
    return e;
}

// The file is named by its path, or as the work database in memory, and the engine's message is
// always appended after a newline.
QString Database::describedForUser(int rc, const QString &engineText) const
{
    const QString file
        = m_path == QLatin1String(":memory:") ? QStringLiteral("de trabajo (en memoria)") : m_path;
    QString what;
    switch (rc & 0xff) {
    case SQLITE_READONLY:
        what = QStringLiteral("No se puede escribir en la base de datos %1: es de solo lectura.");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        what = QStringLiteral("No hay permiso para usar la base de datos %1.");
        break;
    case SQLITE_FULL:
        what = QStringLiteral("No queda espacio en el disco para la base de datos %1.");
        break;
    case SQLITE_IOERR:
        what = QStringLiteral("Error de lectura o escritura en la base de datos %1.");
        break;
    case SQLITE_CORRUPT:
        what = QStringLiteral("La base de datos %1 está dañada.");
        break;
    case SQLITE_NOTADB:
        what = QStringLiteral("El archivo %1 no es una base de datos que se pueda leer con la "
                              "contraseña de esta instalación.");
        break;
    case SQLITE_CANTOPEN:
        what = QStringLiteral("No se puede abrir un archivo de la base de datos %1.");
        break;
    default:
        what = QStringLiteral("Error en la base de datos %1.");
        break;
    }
    // The engine's own words follow, for support.
    return what.arg(file) + QLatin1Char('\n') + engineText;
}

// sqlite3_prepare_v2 compiles only the first statement of sql. Multi-statement text must therefore
// go through runTransactionStep, as the savepoint rollback does.
sqlite3_stmt *Database::prepare(const QString &sql, DbError *error)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray s = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, s.constData(), s.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = errorFromEngine(rc);
        if (error)
            *error = m_lastError;
        return nullptr;
    }
    return stmt;
}

// A null or empty value always binds SQL NULL, before any check. Checks run only when a field is
// given and check is true. Without a field, the value's own kind picks the binding, and any other
// kind falls through to text, because type is Memo then. Currency is stored as its raw count of
// ten-thousandths: 12.50 binds as 125000.
bool Database::bindValue(sqlite3_stmt *stmt, int position, const Variant &value,
    const FieldDef *field, DbError *error, bool check)
{
    if (value.isNull() || value.isEmpty())
        return sqlite3_bind_null(stmt, position) == SQLITE_OK;
    if (field && check && !checkValue(value, *field, error))
        return false;
    // An amount beyond the range is never written, whatever column it is meant for.
    if (value.kind() == Variant::Kind::Currency && value.toCurrency().isOverflow()) {
        if (error)
            *error = overflowError();
        return false;
    }
    const FieldType type = field ? field->type : FieldType::Memo;
    if (!field) {
        switch (value.kind()) {
        case Variant::Kind::Integer:
        case Variant::Kind::Long:
            return sqlite3_bind_int64(stmt, position, value.toInt64()) == SQLITE_OK;
        case Variant::Kind::Currency:
            return sqlite3_bind_int64(stmt, position, value.toCurrency().raw()) == SQLITE_OK;
        case Variant::Kind::Double:
            return sqlite3_bind_double(stmt, position, value.toDouble()) == SQLITE_OK;
        case Variant::Kind::Date: {
            const QByteArray t = value.toDate().toIso().toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the bytes, since t dies when the branch
            // returns.
            return sqlite3_bind_text(stmt, position, t.constData(), t.size(), SQLITE_TRANSIENT)
                == SQLITE_OK;
        }
        default:
            break;
        }
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::Long:
        return sqlite3_bind_int64(stmt, position, value.toInt64()) == SQLITE_OK;
    case FieldType::Currency:
        return sqlite3_bind_int64(stmt, position, value.toCurrency().raw()) == SQLITE_OK;
    case FieldType::Double:
        return sqlite3_bind_double(stmt, position, value.toDouble()) == SQLITE_OK;
    case FieldType::Date: {
        const QByteArray t = value.toDate().toIso().toUtf8();
        return sqlite3_bind_text(stmt, position, t.constData(), t.size(), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const QByteArray t = value.toText().toUtf8();
        return sqlite3_bind_text(stmt, position, t.constData(), t.size(), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    }
    // Reached only if the field type matches no case above; the value is then not bound.
    return false;
}

// Null and empty values always pass. Text values destined for numeric fields must parse as an
// amount or as a double.
bool Database::checkValue(const Variant &value, const FieldDef &field, DbError *error)
{
    if (value.isNull() || value.isEmpty())
        return true;
    auto numericText = [&](bool *ok) {
        if (value.kind() != Variant::Kind::Text) {
            *ok = true;
            return;
        }
        const QString t = value.toText().trimmed();
        *ok = Currency::fromText(t).has_value();
        if (!*ok) {
            bool d = false;
            t.toDouble(&d);
            *ok = d;
        }
    };
    switch (field.type) {
    case FieldType::Text:
        if (value.toText().size() > field.width)
            return fail(error, ErrFieldTooSmall,
                QStringLiteral("El campo %1 no admite un texto tan largo (%2 caracteres "
                               "como máximo).")
                    .arg(field.name)
                    .arg(field.width));
        return true;
    case FieldType::Memo:
        return true;
    case FieldType::Integer:
    case FieldType::Long: {
        bool ok = false;
        numericText(&ok);
        // A date is refused by integer fields even though it converts to a number.
        if (!ok || value.kind() == Variant::Kind::Date)
            return fail(error, ErrTypeMismatch,
                QStringLiteral("El valor no es del tipo del campo %1.").arg(field.name));
        const double d = value.toDouble();
        const double lo = field.type == FieldType::Integer ? -32768.0 : -2147483648.0;
        const double hi = field.type == FieldType::Integer ? 32767.0 : 2147483647.0;
        // The value is rounded to the nearest integer before the range test. For an Integer field,
        // 32767.4 becomes 32767 and passes, while 32767.6 becomes 32768 and overflows.
        const double r = std::nearbyint(d);
        if (!(r >= lo && r <= hi))
            return fail(error, ErrNumericOverflow,
                QStringLiteral("El valor excede el rango del campo %1.").arg(field.name));
        return true;
    }
    case FieldType::Currency:
    case FieldType::Double: {
        bool ok = false;
        numericText(&ok);
        if (!ok)
            return fail(error, ErrTypeMismatch,
                QStringLiteral("El valor no es del tipo del campo %1.").arg(field.name));
        // The largest amount the ten-thousandths of a 64-bit count can hold.
        const double money = 922337203685477.0;
        const double d = value.toDouble();
        bool fits = std::isfinite(d);
        // For Currency fields the range test depends on the kind: a Currency value by its overflow
        // flag, text by whether it parses as an amount, and anything else by its magnitude against
        // money. Double fields only need to be finite.
        if (field.type == FieldType::Currency) {
            if (value.kind() == Variant::Kind::Currency)
                fits = !value.toCurrency().isOverflow();
            else if (value.kind() == Variant::Kind::Text)
                fits = Currency::fromText(value.toText()).has_value();
            else
                fits = fits && std::fabs(d) <= money;
        }
        if (!fits)
            return fail(error, ErrNumericOverflow,
                QStringLiteral("El valor excede el rango del campo %1.").arg(field.name));
        return true;
    }
    case FieldType::Date: {
        // Text must be an ISO date. Every kind is then range-checked by its day number.
        if (value.kind() == Variant::Kind::Text && !Date::fromIso(value.toText()))
            return fail(error, ErrTypeMismatch,
                QStringLiteral("El valor no es del tipo del campo %1.").arg(field.name));
        // From 0100-01-01 (the empty date) to the last moment of 9999-12-31.
        const double day = value.toDate().dayNumber();
        if (!(day >= Date::EmptyDayNumber && day < 2958466.0))
            return fail(error, ErrNumericOverflow,
                QStringLiteral("El valor excede el rango del campo %1.").arg(field.name));
        return true;
    }
    }
    return true;
}

// NULL always reads back as null. Without a field, the column's declared type is used if the
// engine reports one. Failing that, integers that fit 32 bits become Long, larger ones become
// double (5000000000 reads as 5e9), floats become double, and anything else becomes text.
Variant Database::columnValue(sqlite3_stmt *stmt, int i, const FieldDef *field)
{
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return Variant::null();
    std::optional<FieldDef> declared;
    if (!field) {
        if (const char *decl = sqlite3_column_decltype(stmt, i))
            declared = FieldDef::fromDeclared(QString(), QString::fromUtf8(decl));
        if (declared)
            field = &*declared;
    }
    auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
            sqlite3_column_bytes(stmt, i));
    };
    if (!field) {
        switch (storage) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, i);
            if (v >= std::numeric_limits<int32_t>::min()
                && v <= std::numeric_limits<int32_t>::max())
                return Variant::longValue(int32_t(v));
            return Variant(double(v));
        }
        case SQLITE_FLOAT:
            return Variant(sqlite3_column_double(stmt, i));
        default:
            return Variant(text());
        }
    }
    return typedValue(stmt, i, *field);
}

// Parameters bind by position starting at 1, and returned rows are stepped through and dropped. rc
// keeps the result of the last step. The schema cache is dropped even when the statement failed,
// judged by its first six letters: CREATE, ALTER or DROP.
bool Database::execute(const QString &sql, const QList<Variant> &params, DbError *error)
{
    DbError e;
    sqlite3_stmt *stmt = prepare(sql, &e);
    if (!stmt)
        return fail(error, e.number, e.text);
    for (int i = 0; i < params.size(); ++i) {
        if (!bindValue(stmt, i + 1, params[i], nullptr, &e)) {
            sqlite3_finalize(stmt);
            m_lastError = e;
            return fail(error, e.number, e.text);
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) { }
    sqlite3_finalize(stmt);
    touch();
    const QString head = sql.trimmed().left(6).toUpper();
    if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
        || head.startsWith(QLatin1String("DROP")))
        invalidateSchema();
    if (rc != SQLITE_DONE) {
        m_lastError = errorFromEngine(rc);
        if (error)
            *error = m_lastError;
        return false;
    }
    return true;
}

// sqlite3_exec runs every statement in sql, so two-statement text such as the savepoint rollback
// works here.
bool Database::runTransactionStep(const QString &sql, DbError *error)
{
    const QByteArray s = sql.toUtf8();
    const int rc = sqlite3_exec(m_db, s.constData(), nullptr, nullptr, nullptr);
    touch();
    if (rc != SQLITE_OK) {
        m_lastError = errorFromEngine(rc);
        if (error)
            *error = m_lastError;
        return false;
    }
    return true;
}

// Every open read is asked to release before the write lock is requested.
bool Database::beginImmediate(DbError *error)
{
    for (OpenRead *r : m_reads)
        r->releaseRead();
    return runTransactionStep(QStringLiteral("BEGIN IMMEDIATE"), error);
}

// The first frame starts the real transaction; each later one is a savepoint named after the frame
// count before the push. With one frame open, the next is kolva_1, and commitTrans with two frames
// releases kolva_1.
bool Database::beginTrans(DbError *error)
{
    const bool ok = m_frames.empty()
        ? beginImmediate(error)
        : runTransactionStep(QStringLiteral("SAVEPOINT kolva_%1").arg(m_frames.size()), error);
    if (!ok)
        return false;
    m_frames.push_back(Frame {});
    return true;
}

bool Database::commitTrans(DbError *error)
{
    // An edit-lock frame on top is refused: it ends only through releaseEditLock.
    if (m_frames.empty() || m_frames.back().editOwner)
        return fail(error, ErrGeneral,
            QStringLiteral("Se intentó confirmar o deshacer una transacción que no se había "
                           "iniciado."));
    const QString sql = m_frames.size() == 1
        ? QStringLiteral("COMMIT")
        : QStringLiteral("RELEASE kolva_%1").arg(m_frames.size() - 1);
    if (!runTransactionStep(sql, error))
        return false;
    // Popping may leave released edit-lock frames on top; settleEditLocks ends them now.
    m_frames.pop_back();
    // The edit lock under this transaction ends with it: its commit is this one's too.
    return settleEditLocks(error);
}

bool Database::rollbackTrans(DbError *error)
{
    if (m_frames.empty() || m_frames.back().editOwner)
        return fail(error, ErrGeneral,
            QStringLiteral("Se intentó confirmar o deshacer una transacción que no se había "
                           "iniciado."));
    const QString sql = m_frames.size() == 1
        ? QStringLiteral("ROLLBACK")
        : QStringLiteral("ROLLBACK TO kolva_%1; RELEASE kolva_%1").arg(m_frames.size() - 1);
    const bool ok = runTransactionStep(sql, error);
    // A failed rollback still leaves nothing to commit: the engine ends the transaction.
    if (m_frames.size() == 1 && !ok)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_frames.pop_back();
    DbError settled;
    // An error from settling is reported only when the rollback itself succeeded, but either
    // failure makes the result false.
    if (!settleEditLocks(&settled) && ok && error)
        *error = settled;
    return ok && !settled;
}

// Inside an open transaction no frame is pushed. ownsEditLock(owner) then stays false, and a later
// releaseEditLock for that owner finds nothing to mark.
bool Database::acquireEditLock(const void *owner, DbError *error)
{
    if (!m_frames.empty())
        return true;
    if (!beginImmediate(error))
        return false;
    m_frames.push_back(Frame { owner, false, true });
    return true;
}

bool Database::ownsEditLock(const void *owner) const
{
    for (const auto &f : m_frames)
        if (f.editOwner == owner && !f.released)
            return true;
    return false;
}

bool Database::releaseEditLock(const void *owner, bool commit, DbError *error)
{
    // Only marks the frames. A released frame still under other frames waits until those are
    // popped by commitTrans or rollbackTrans.
    for (auto &f : m_frames) {
        if (f.editOwner == owner && !f.released) {
            f.released = true;
            f.commit = commit;
        }
    }
    return settleEditLocks(error);
}

bool Database::settleEditLocks(DbError *error)
{
    bool ok = true;
    // Ends released edit-lock frames from the top down and stops at the first frame that is not
    // one. A failed commit is rolled back, and only the first error is reported.
    while (!m_frames.empty() && m_frames.back().editOwner && m_frames.back().released) {
        const bool commit = m_frames.back().commit;
        DbError e;
        if (!runTransactionStep(
                commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), &e)) {
            // A commit that failed stored nothing: say so, and end the transaction.
            if (commit)
                runTransactionStep(QStringLiteral("ROLLBACK"), nullptr);
            if (ok && error)
                *error = e;
            ok = false;
        }
        m_frames.pop_back();
    }
    return ok;
}

// The engine's own sqlite_ tables are left out. A failed prepare gives an empty list.
QStringList Database::tableNames()
{
    QStringList names;
    sqlite3_stmt *stmt = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
                                                "'\\' ORDER BY rowid"),
        nullptr);
    if (!stmt)
        return names;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return names;
}

bool Database::hasTable(const QString &name)
{
    for (const auto &t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Lookup is case-insensitive: the cache key is upper-cased, and the last table name matching in
// any case is used. A column whose declared type fromDeclared does not recognize is read as
// Double.
const TableDef *Database::tableDef(const QString &name, DbError *error)
{
    const QString key = name.toUpper();
    auto it = m_schema.find(key);
    if (it != m_schema.end())
        return &it.value();
    QString actual;
    for (const auto &t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            actual = t;
    QString quoted;
    if (actual.isEmpty() || !quoteIdentifier(actual, &quoted)) {
        fail(error, ErrObjectNotFound,
            QStringLiteral("La base de datos no tiene el objeto '%1'.").arg(name));
        return nullptr;
    }
    TableDef def;
    def.name = actual;
    sqlite3_stmt *stmt = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted), error);
    if (!stmt)
        return nullptr;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString col
            = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        const QString type
            = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
        FieldDef fallback;
        fallback.name = col;
        fallback.type = FieldType::Double;
        FieldDef f = FieldDef::fromDeclared(col, type).value_or(fallback);
        f.required = sqlite3_column_int(stmt, 3) != 0;
        if (sqlite3_column_type(stmt, 4) != SQLITE_NULL)
            f.defaultValue
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 4)));
        def.fields << f;
    }
    sqlite3_finalize(stmt);

    stmt = prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoted), error);
    if (!stmt)
        return nullptr;
    QList<IndexDef> indexes;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        IndexDef ix;
        ix.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        ix.unique = sqlite3_column_int(stmt, 2) != 0;
        // Automatic indexes, named sqlite_..., are skipped; only indexes made by CREATE INDEX are
        // described.
        if (!ix.name.startsWith(QLatin1String("sqlite_")))
            indexes << ix;
    }
    sqlite3_finalize(stmt);
    for (auto &ix : indexes) {
        QString qi;
        if (!quoteIdentifier(ix.name, &qi))
            continue;
        sqlite3_stmt *cols = prepare(QStringLiteral("PRAGMA index_xinfo(%1)").arg(qi), error);
        if (!cols)
            return nullptr;
        while (sqlite3_step(cols) == SQLITE_ROW) {
            // Column 5 is 0 for the auxiliary rowid column, and column 1 is negative for the rowid
            // or an expression. Only key columns are kept.
            if (sqlite3_column_int(cols, 5) == 0 || sqlite3_column_int(cols, 1) < 0)
                continue; // the rowid tail
            IndexColumn c;
            c.field
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 2)));
            c.descending = sqlite3_column_int(cols, 3) != 0;
            c.collation
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 4)))
                      .toUpper();
            ix.columns << c;
        }
        sqlite3_finalize(cols);
    }
    // Keep the order in which the indexes were created.
    std::reverse(indexes.begin(), indexes.end());
    def.indexes = indexes;
    return &m_schema.insert(key, def).value();
}

// Every table and field name is validated before any statement runs, so a bad name creates
// nothing. Indexes are created after the table, and the first failure stops there with the table
// already made.
bool Database::createTable(const TableDef &def, DbError *error)
{
    QString quoted;
    if (!quoteIdentifier(def.name, &quoted))
        return fail(
            error, ErrGeneral, QStringLiteral("Nombre de tabla no válido: '%1'.").arg(def.name));
    if (hasTable(def.name))
        return fail(
            error, ErrTableExists, QStringLiteral("La tabla '%1' ya existe.").arg(def.name));
    QStringList cols;
    for (const auto &f : def.fields) {
        QString q;
        if (!quoteIdentifier(f.name, &q))
            return fail(
                error, ErrGeneral, QStringLiteral("Nombre de campo no válido: '%1'.").arg(f.name));
        cols << sqlOf(f);
    }
    if (!execute(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, cols.join(QStringLiteral(", "))), {},
            error))
        return false;
    for (const auto &ix : def.indexes)
        if (!createIndex(def.name, ix, error))
            return false;
    invalidateSchema();
    return true;
}

bool Database::dropTable(const QString &name, DbError *error)
{
    QString quoted;
    if (!quoteIdentifier(name, &quoted))
        return fail(
            error, ErrGeneral, QStringLiteral("Nombre de tabla no válido: '%1'.").arg(name));
    const bool ok = execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted), {}, error);
    invalidateSchema();
    return ok;
}

bool Database::addField(const QString &table, const FieldDef &field, DbError *error)
{
    QString qt, qf;
    if (!quoteIdentifier(table, &qt) || !quoteIdentifier(field.name, &qf))
        return fail(error, ErrGeneral, QStringLiteral("Nombre no válido: '%1'.").arg(field.name));
    FieldDef f = field;
    // A column added to rows that exist cannot be NOT NULL without a default.
    if (f.required && f.defaultValue.isEmpty())
        f.required = false;
    const bool ok
        = execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qt, sqlOf(f)), {}, error);
    invalidateSchema();
    return ok;
}

bool Database::createIndex(const QString &table, const IndexDef &index, DbError *error)
{
    QString qt, qi;
    if (!quoteIdentifier(table, &qt) || !quoteIdentifier(index.name, &qi))
        return fail(
            error, ErrGeneral, QStringLiteral("Nombre de índice no válido: '%1'.").arg(index.name));
    QStringList cols;
    for (const auto &c : index.columns) {
        QString qc;
        if (!quoteIdentifier(c.field, &qc))
            return fail(
                error, ErrGeneral, QStringLiteral("Nombre de campo no válido: '%1'.").arg(c.field));
        if (!c.collation.isEmpty())
            qc += QStringLiteral(" COLLATE ") + c.collation;
        if (c.descending)
            qc += QStringLiteral(" DESC");
        cols << qc;
    }
    const bool ok = execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), qi, qt,
                                    cols.join(QStringLiteral(", "))),
        {}, error);
    invalidateSchema();
    return ok;
}

bool Database::dropIndex(const QString &name, DbError *error)
{
    QString qi;
    if (!quoteIdentifier(name, &qi))
        return fail(
            error, ErrGeneral, QStringLiteral("Nombre de índice no válido: '%1'.").arg(name));
    const bool ok = execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(qi), {}, error);
    invalidateSchema();
    return ok;
}

// After each insert that leaves the field NULL, the trigger sets it to one more than the column's
// maximum. With a maximum of 41 it writes 42, and on an empty table 1. The trigger is named after
// the table and field joined by a space.
bool Database::addCounter(const QString &table, const QString &field, DbError *error)
{
    QString qt, qf, qtrig;
    if (!quoteIdentifier(table, &qt) || !quoteIdentifier(field, &qf)
        || !quoteIdentifier(table + QStringLiteral(" ") + field, &qtrig))
        return fail(
            error, ErrGeneral, QStringLiteral("Nombre de campo no válido: '%1'.").arg(field));
    return execute(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN "
                                  "UPDATE %2 SET %3 = (SELECT coalesce(max(%3), 0) + 1 FROM %2) "
                                  "WHERE rowid = NEW.rowid; END")
                       .arg(qtrig, qt, qf),
        {}, error);
}

bool Database::integrityCheck(QString *report)
{
    sqlite3_stmt *stmt = prepare(QStringLiteral("PRAGMA integrity_check"), nullptr);
    if (!stmt) {
        if (report)
            *report = m_lastError.text;
        return false;
    }
    QStringList lines;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (report)
        *report = lines.join(QLatin1Char('\n'));
    // The result is true only when the check returns exactly one line, ok.
    return lines == QStringList { QStringLiteral("ok") };
}

void Database::removeFiles(const QString &path)
{
    // The file and its journal side files are removed; failures are ignored.
    for (const char *tail : { "", "-wal", "-shm", "-journal" })
        QFile::remove(path + QLatin1String(tail));
}

// Any existing file at path is removed first. The copy gets its own connection, created with the
// given key and a DELETE journal. One backup step of -1 copies every page at once, and on failure
// the partial files are removed.
bool Database::backupTo(const QString &path, const QString &password, DbError *error)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(error, ErrCannotOpen,
            QStringLiteral("No se puede reemplazar el archivo %1.").arg(path));
    // A connection of its own: one attached to this database would take this one's open flags,
    // and a database opened without creation cannot create the copy.
    DbError e;
    OpenOptions options;
    options.mode = OpenMode::Create;
    options.standalone = true;
    std::unique_ptr<Database> copy = open(path, password, options, &e);
    if (!copy) {
        removeFiles(path);
        return fail(error, e.number,
            QStringLiteral("No se puede crear la copia %1.\n%2").arg(path, e.text));
    }
    sqlite3_backup *backup = sqlite3_backup_init(copy->m_db, "main", m_db, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    if (rc != SQLITE_DONE) {
        // Both the start and the end of a copy leave their error on the copy's connection.
        const DbError why
            = copy->errorFromEngine(backup ? rc : sqlite3_extended_errcode(copy->m_db));
        // The copy's connection is closed before its files are removed.
        copy.reset();
        removeFiles(path);
        return fail(error, why.number,
            QStringLiteral("No se puede escribir la copia %1.\n%2").arg(path, why.text));
    }
    return true;
}

} // namespace db
