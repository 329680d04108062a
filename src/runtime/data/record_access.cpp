#include "runtime/data/record_access.h"

#include "runtime/data/qv_stdfu_mod_lock.h"
#include "runtime/dialogs/qv_locfu_mod.h"

namespace record_access {

bool reportReadError(const db::DbError &readError)
{
    if (!readError)
        return false;
    int code = 0;
    QV_LOCFU_MOD::ShowDbError(code, &readError);
    return true;
}

namespace {

// find() without showing a read error: the caller finds it in cursor.readError().
bool locate(db::TableCursor &cursor, const QList<Variant> &key)
{
    cursor.seek(db::TableCursor::Seek::GreaterOrEqual, key);
    cursor.database().freeLocks();
    return !cursor.readError() && !cursor.eof() && cursor.currentKeyEquals(key);
}

} // namespace

bool find(db::TableCursor &cursor, const QList<Variant> &key)
{
    const bool found = locate(cursor, key);
    reportReadError(cursor.readError());
    return found;
}

int forEachMatching(db::TableCursor &cursor, const QList<Variant> &key,
    const std::function<bool(db::TableCursor &)> &body)
{
    int n = 0;
    cursor.seek(db::TableCursor::Seek::GreaterOrEqual, key);
    while (!cursor.eof() && cursor.currentKeyEquals(key)) {
        ++n;
        if (!body(cursor))
            break;
        cursor.moveNext();
    }
    return cursor.readError() ? -1 : n;
}

namespace {

// Assigns the row and writes it (the cursor is in addNew or edit mode); false with the status
// filled when the assignment or the write is refused.
bool assignAndWrite(db::TableCursor &cursor, const Assign &assign, WriteStatus *st)
{
    if (!assign(cursor)) {
        st->error = cursor.lastError();
        if (!st->error)
            st->error = { db::ErrGeneral, QStringLiteral("El registro no se grabó.") };
        cursor.cancelUpdate();
        return false;
    }
    if (!cursor.update(&st->error)) {
        if (st->error.number == db::ErrDuplicateKey) {
            st->duplicate = 1;
            st->message = DuplicateMessage;
        }
        return false;
    }
    return true;
}

} // namespace

WriteStatus insertRow(db::TableCursor &cursor, const Assign &assign)
{
    WriteStatus st;
    db::Database &dbase = cursor.database();
    db::Transaction t(dbase);
    if (!t.begin(&st.error))
        return st;
    cursor.addNew();
    if (!assignAndWrite(cursor, assign, &st))
        return st;
    if (!t.commit(&st.error))
        return st;
    cursor.gotoBookmark(cursor.lastModified());
    return st;
}

namespace {

// Locates the row and takes its lock; false with the status filled when it cannot.
bool lockRow(db::TableCursor &cursor, const QList<Variant> &key, WriteStatus *st)
{
    if (!locate(cursor, key)) {
        st->error = cursor.readError();
        st->notFound = !st->error;
        return false;
    }
    qv_stdfu_mod::EditOutcome out;
    qv_stdfu_mod::EditWithRetry(cursor, &out);
    st->waited = out.waited;
    if (!out.started) {
        st->cancelled = out.cancelled;
        st->error = out.error;
        if (out.error.number == db::ErrRecordDeleted) {
            st->notFound = true;
            st->error.clear();
        }
        return false;
    }
    // The edit reloaded the row: it may have changed its key while we waited.
    if (!cursor.currentKeyEquals(key)) {
        cursor.cancelUpdate();
        st->notFound = true;
        return false;
    }
    return true;
}

} // namespace

WriteStatus updateRow(db::TableCursor &cursor, const QList<Variant> &key, const Assign &assign)
{
    WriteStatus st;
    if (!lockRow(cursor, key, &st))
        return st;
    db::Transaction t(cursor.database());
    if (!t.begin(&st.error)) {
        cursor.cancelUpdate();
        return st;
    }
    if (!assignAndWrite(cursor, assign, &st))
        return st;
    t.commit(&st.error);
    return st;
}

WriteStatus deleteRow(db::TableCursor &cursor, const QList<Variant> &key)
{
    WriteStatus st;
    if (!lockRow(cursor, key, &st))
        return st;
    cursor.remove(&st.error);
    return st;
}

} // namespace record_access
