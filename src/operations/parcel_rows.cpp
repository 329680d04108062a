#include "operations/parcel_rows.h"

#include "runtime/data/app_database.h"

namespace parcel_rows {

namespace {

// Why a walk stopped short of the end, if it did.
db::DbError walkError(const db::TableCursor &c)
{
    return c.readError() ? c.readError() : c.lastError();
}

} // namespace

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
    for (; !c.eof(); c.moveNext())
        if (deed.matches(c))
            sets << qint16(c.number("PPadNro"));
    if (c.lastError())
        *error = c.lastError();
    return sets;
}

bool updateDeedHeaders(db::Database &dbase, const operations::DeedKey &deed,
    const record_access::Assign &assign, db::DbError *error)
{
    const QList<qint16> sets = deedSets(dbase, deed, error);
    if (*error)
        return false;
    db::TableCursor c(dbase, Headers, HeaderIndex);
    if (!c.open(error))
        return false;
    for (qint16 set : sets) {
        const auto st = record_access::updateRow(c, setKey(set, deed), assign);
        if (!st.ok()) {
            *error = st.error;
            if (!*error)
                *error = { db::ErrNoCurrentRecord,
                    QStringLiteral("Otro usuario cambió las partidas de la escritura.") };
            return false;
        }
    }
    return true;
}

bool readDeedParcels(const operations::DeedKey &deed, DeedParcels &parcels)
{
    parcels = {};
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    // Both indexes begin with the set number: the deed's sets and lines are found by a walk.
    db::TableCursor sets(*dbase, Headers, HeaderIndex, true);
    if (sets.open(&error)) {
        for (; !sets.eof(); sets.moveNext())
            if (deed.matches(sets) && sets.number(QStringLiteral("PPadOperaNro")) > 0)
                parcels.PPadOperaNro = qint16(sets.number(QStringLiteral("PPadOperaNro")));
        error = walkError(sets);
    }
    db::TableCursor lines(*dbase, Lines, LineIndex, true);
    if (!error && lines.open(&error)) {
        for (; !lines.eof(); lines.moveNext())
            if (deed.matches(lines))
                parcels.total += lines.currency(QStringLiteral("PPadImporte"));
        error = walkError(lines);
    }
    db::TableCursor stored(*dbase, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
    if (!error && parcels.PPadOperaNro > 0 && stored.open(&error)) {
        record_access::forEachMatching(stored, deed.indexValues(), [&](db::TableCursor &line) {
            parcels.backStoredLine = line.number(QStringLiteral("PDetNro")) > 0
                && line.number(QStringLiteral("PDetOperaNro")) == parcels.PPadOperaNro;
            return !parcels.backStoredLine;
        });
        error = walkError(stored);
    }
    dbase->freeLocks();
    operations::showStoreError(error);
    return !error;
}

record_access::WriteStatus inTransaction(
    const std::function<record_access::WriteStatus(db::Database &)> &work)
{
    record_access::WriteStatus st;
    db::Database *dbase = AppDb();
    if (!dbase) {
        st.error = { db::ErrGeneral, QStringLiteral("La base de datos está cerrada.") };
    } else {
        db::Transaction t(*dbase);
        if (t.begin(&st.error)) {
            st = work(*dbase);
            if (st.ok())
                t.commit(&st.error);
        }
        dbase->freeLocks();
    }
    operations::showStoreError(st.error);
    return st;
}

} // namespace parcel_rows
