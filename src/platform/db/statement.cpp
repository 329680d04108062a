/*
 * Implements the Statement wrapper around one prepared engine statement, and Database::bindHeld,
 * the binder that the table cursor's writes also use. A Statement owns its handle: the destructor
 * and move assignment finalize it, and a move leaves the source empty. The binding, stepping and
 * column methods check for a null handle first and answer false, 0, an empty text or Null. step
 * reports Row, Done or Error and keeps errors on the connection. run steps to the end and resets,
 * so the statement can be run again with its bindings.
 */
#include "platform/db/statement.h"

#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <utility>

namespace db {

namespace {

// "YYYY-MM-DD" of a whole day number, without the calendar classes; 0 outside years 0-9999.
int isoDay(qint64 dayNumber, char *out)
{
    // Shifts to a calendar that starts in March so the leap day falls last in the year; era counts
    // 400-year blocks of 146097 days, with negative days floored into the earlier era.
    qint64 z = dayNumber + 693899; // days since 0000-03-01
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // Year within the era: the divisions by 1460, 36524 and 146096 take out the leap days of the
    // 4, 100 and 400-year cycles before dividing by 365.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp is the month counted from March (0 is March, 11 is February); 153 days cover five such
    // months.
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February count in the following calendar year in this March-based reckoning.
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    // Only four-digit years fit the fixed 10-character form; on 0 the caller falls back to the
    // Date's own ISO text.
    if (year < 0 || year > 9999)
        return 0;
    const int digits[] = { year / 1000, year / 100 % 10, year / 10 % 10, year % 10 };
    for (int i = 0; i < 4; ++i)
        out[i] = char('0' + digits[i]);
    out[4] = '-';
    out[5] = char('0' + month / 10);
    out[6] = char('0' + month % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
    return 10;
}

// The text as UTF-8 in a buffer kept from one write to the next: most texts are plain ASCII and
// are copied without an allocation.
void utf8Into(const QString &text, QByteArray &out)
{
    // Sized to the text's length first, since for ASCII text each UTF-16 unit becomes exactly one
    // byte; the buffer keeps the memory it had from earlier writes.
    const qsizetype n = text.size();
    out.resize(n);
    char *to = out.data();
    const auto *from = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        // The first non-ASCII unit drops the fast copy and lets Qt encode the whole text into out.
        if (from[i] >= 0x80) {
            out = text.toUtf8();
            return;
        }
        to[i] = char(from[i]);
    }
}

} // namespace

// Texts and dates are written into held and bound without a copy (SQLITE_STATIC), so held must
// stay unchanged until the statement has run. Every other type goes to bindValue. Empty is bound
// as Null, just like Null itself.
bool Database::bindHeld(
    sqlite3_stmt *stmt, int position, const Variant &value, const FieldDef &field, QByteArray &held)
{
    if (value.isNull() || value.isEmpty())
        return sqlite3_bind_null(stmt, position) == SQLITE_OK;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        utf8Into(value.toText(), held);
        break;
    case FieldType::Date: {
        const Date d = value.toDate();
        held.resize(10);
        // held is sized to 10 before isoDay writes into it; a date with a time, or outside years
        // 0-9999, takes the Date's ISO text instead.
        if (d.hasTime() || isoDay(d.wholeDay(), held.data()) != 10)
            held = d.toIso().toUtf8();
        break;
    }
    default:
        return bindValue(stmt, position, value, &field, nullptr, false);
    }
    // The byte length is passed, so held needs no terminating zero.
    return sqlite3_bind_text(stmt, position, held.constData(), int(held.size()), SQLITE_STATIC)
        == SQLITE_OK;
}

// m_stmt is null when prepare fails; the database is still kept, and every later call sees the
// null handle.
Statement::Statement(Database &db, const QString &sql, DbError *error)
    : m_db(&db)
    , m_stmt(db.prepare(sql, error))
{ }

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

// The source is left with a null handle, so its destructor finalizes nothing; both then refer to
// the same Database.
Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
{ }

Statement &Statement::operator=(Statement &&other) noexcept
{
    // Without the self-check, the handle would be finalized and then taken back as the new one.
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

// Unlike bindText, the engine keeps this pointer rather than a copy of the bytes.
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

bool Statement::bindStored(
    int position, const Variant &value, const FieldDef &field, QByteArray &held)
{
    return m_stmt && Database::bindHeld(m_stmt, position, value, field, held);
}

Statement::Step Statement::step(DbError *error)
{
    // A statement that failed to prepare reports a general error here, and it is not kept as the
    // connection's last error.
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
    // Any code other than ROW or DONE becomes a DbError through the connection and is kept as its
    // last error before being handed back.
    const DbError e = m_db->errorFromEngine(rc);
    m_db->setLastError(e);
    if (error)
        *error = e;
    return Step::Error;
}

bool Statement::run(DbError *error)
{
    Step s;
    // Rows are stepped over and discarded until Done or Error.
    while ((s = step(error)) == Step::Row) { }
    // Reset even after an error, so the statement can run again with its bindings kept.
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
    // Passing the byte count keeps embedded zero bytes and avoids a scan for the end.
    return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, column));
}

Variant Statement::value(int column, const FieldDef *field) const
{
    return m_stmt ? Database::columnValue(m_stmt, column, field) : Variant::null();
}

} // namespace db
