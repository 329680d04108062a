/*
 * Builds the keys of a deed's parcel sets and lines, finds every header of a deed, rewrites fields
 * on all of them, and runs a store procedure inside one transaction on the application database.
 * setKey is the set number followed by the deed's index values, and lineKey adds the line number
 * after them. updateDeedHeaders collects the sets with deedSets first and then updates each header
 * by its key. inTransaction shows any error and frees the locks once the database was reached.
 */
#include "operations/parcel_rows.h"

#include "runtime/data/app_database.h"

namespace parcel_rows {

// For set 2 the key is 2 followed by the deed's index values, in that order.
QList<Variant> setKey(qint16 PPadNro, const operations::DeedKey &deed)
{
    return QList<Variant> { Variant::integer(PPadNro) } + deed.indexValues();
}

QList<Variant> lineKey(qint16 PPadNro, const operations::DeedKey &deed, qint16 PPadLin)
{
    return setKey(PPadNro, deed) << Variant::integer(PPadLin);
}

QList<qint16> deedSets(db::Database &dbase, const operations::DeedKey &deed, db::DbError *error)
{
    QList<qint16> sets;
    // The index begins with the set number, so the deed's headers are found by a walk.
    db::TableCursor c(dbase, Headers, HeaderIndex, true);
    if (!c.open(error))
        return sets;
    // Every header row is visited and kept only when deed.matches accepts it, so a deed with no
    // headers gives an empty list.
    for (; !c.eof(); c.moveNext())
        if (deed.matches(c))
            sets << qint16(c.number("PPadNro"));
    // A read failure during the walk is reported through error, and the sets found before it are
    // still returned.
    if (c.lastError())
        *error = c.lastError();
    return sets;
}

bool updateDeedHeaders(db::Database &dbase, const operations::DeedKey &deed,
    const record_access::Assign &assign, db::DbError *error)
{
    const QList<qint16> sets = deedSets(dbase, deed, error);
    // Any error already set on entry also stops the update, so the caller passes a cleared error.
    if (*error)
        return false;
    db::TableCursor c(dbase, Headers, HeaderIndex);
    if (!c.open(error))
        return false;
    for (qint16 set : sets) {
        const auto st = record_access::updateRow(c, setKey(set, deed), assign);
        if (!st.ok()) {
            *error = st.error;
            // A failed update with no error of its own means the header was not found by its key
            // after the walk, and it is reported as another user's change.
            if (!*error)
                *error = { db::ErrNoCurrentRecord,
                    QStringLiteral("Otro usuario cambió las partidas de la escritura.") };
            return false;
        }
    }
    return true;
}

record_access::WriteStatus inTransaction(
    const std::function<record_access::WriteStatus(db::Database &)> &work)
{
    record_access::WriteStatus st;
    db::Database *dbase = AppDb();
    if (!dbase) {
        st.error = db::closedError();
    } else {
        db::Transaction t(*dbase);
        if (t.begin(&st.error)) {
            st = work(*dbase);
            // The commit is tried only after work succeeds, and a commit failure lands in
            // st.error, so the returned status carries it.
            if (st.ok())
                t.commit(&st.error);
        }
        // Locks are freed whether work succeeded or not.
        dbase->freeLocks();
    }
    // Any error is shown here, including a closed database.
    operations::showStoreError(st.error);
    return st;
}

} // namespace parcel_rows
