/*
 * Opens a database into a caller-owned handle, taking the password out of a connect text, and
 * closes it by resetting the handle.
 */
#include "runtime/data/qv_db_mod.h"

namespace qv_db_mod {

namespace {

// Splits the text on ';' and returns what follows the first '=' of the first part whose key,
// trimmed, is PWD in any case. For " pwd =x", the result is "x". The value itself is not trimmed,
// and with no such part the result is empty.
QString passwordOf(const QString &connect)
{
    for (const QString &part : connect.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        // eq > 0 skips parts with no '=' and parts that start with '=', since those have no key.
        if (eq > 0
            && part.left(eq).trimmed().compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return QString();
}

} // namespace

bool OpenDb(std::unique_ptr<db::Database> &handle, const QString &fileName, bool exclusive,
    bool readOnly, const QString &connect, db::DbError *error)
{
    // An open handle is left alone and counts as success, whatever the new arguments ask for.
    if (handle)
        return true;
    const QString password = connect.isEmpty() ? QString() : passwordOf(connect);
    db::Database::OpenOptions options;
    options.mode = readOnly ? db::Database::OpenMode::ReadOnly : db::Database::OpenMode::ReadWrite;
    options.exclusive = exclusive;
    auto opened = db::Database::open(fileName.trimmed(), password, options, error);
    if (!opened)
        return false;
    // The handle is set only on success; on failure it stays empty and the error comes from open.
    handle = std::move(opened);
    return true;
}

void CloseDb(std::unique_ptr<db::Database> &handle)
{
    handle.reset();
}

} // namespace qv_db_mod
