/*
 * Keeps the taxpayer roll PADRON. An insert takes its number from PTRAEULTPADRON_MOD inside a
 * transaction and records that number as given. A delete first counts the PERCABE deeds that name
 * the taxpayer and is refused while any do. Updates and reads go through a cursor on IPADRON.
 * Execute, mayDelete and otherWithNumber show database errors themselves, while deedsNaming only
 * returns them; mayDelete and otherWithNumber free the locks before they show anything.
 */
#include "pgrabapadron_mod.h"

#include "agents_support.h"
#include "platform/db/statement.h"
#include "ptraeultpadron_mod.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

namespace PGRABAPADRON_MOD {

namespace {

// Sets only the four edited columns, so an update leaves the address columns as they are.
bool assign(db::TableCursor &c, const Taxpayer &t)
{
    return c.setValue("MaeAgente", t.MaeAgente) && c.setValue("PadronCuitCont", t.PadronCuitCont)
        && c.setValue("PadronNomCont", t.PadronNomCont)
        && c.setValue("PadronTipo", Variant::integer(t.PadronTipo));
}

// PadronNro changes only after the commit succeeds, so on any failure the caller keeps its
// proposal; each early return leaves the transaction uncommitted.
record_access::WriteStatus insertWithNextNumber(
    db::Database &dbase, qint16 &PadronNro, const Taxpayer &row)
{
    record_access::WriteStatus st;
    // The write lock is taken before the number is read, so nobody can take it meanwhile.
    db::Transaction t(dbase);
    if (!t.begin(&st.error))
        return st;
    // A zero number comes with st.error set, for example when no number is left, and the insert
    // stops there.
    const qint16 number = PTRAEULTPADRON_MOD::nextNumber(dbase, &st.error);
    if (st.error)
        return st;
    db::TableCursor cursor(dbase, QStringLiteral("PADRON"), QStringLiteral("IPADRON"));
    if (!cursor.open(&st.error))
        return st;
    st = record_access::insertRow(cursor, [&](db::TableCursor &c) {
        return c.setValue("PadronNro", Variant::integer(number)) && assign(c, row);
    });
    // Closed before recordGiven and the commit run their statements on the same database.
    cursor.close();
    // The number is recorded as given inside the same transaction, so the row and the given number
    // commit together.
    if (!st.ok() || !PTRAEULTPADRON_MOD::recordGiven(dbase, number, &st.error)
        || !t.commit(&st.error))
        return st;
    PadronNro = number;
    return st;
}

// The delete, refused while a deed names the taxpayer; the count and the delete are one
// transaction, so a deed saved at another station meanwhile is seen. The number stays given,
// also for a taxpayer that entered the roll by another way than this store.
record_access::WriteStatus deleteIfUnused(db::Database &dbase, qint16 PadronNro, qint64 *deeds)
{
    record_access::WriteStatus st;
    db::Transaction t(dbase);
    if (!t.begin(&st.error))
        return st;
    *deeds = deedsNaming(dbase, PadronNro, &st.error);
    if (st.error)
        return st;
    if (*deeds > 0) {
        // This is a cancellation, not an error, so Execute shows no database box, only
        // deleteUnused's warning.
        st.cancelled = true;
        return st;
    }
    db::TableCursor cursor(dbase, QStringLiteral("PADRON"), QStringLiteral("IPADRON"));
    if (!cursor.open(&st.error))
        return st;
    // A number no longer on the roll comes back not found, and nothing is committed.
    st = record_access::deleteRow(cursor, { Variant::integer(PadronNro) });
    cursor.close();
    // Recording the deleted number keeps it from being handed out again: after 57 is deleted while
    // the rest of the roll tops at 56, the next number is still 58.
    if (st.ok() && PTRAEULTPADRON_MOD::recordGiven(dbase, PadronNro, &st.error))
        t.commit(&st.error);
    return st;
}

record_access::WriteStatus deleteUnused(db::Database &dbase, qint16 PadronNro)
{
    qint64 deeds = 0;
    record_access::WriteStatus st = deleteIfUnused(dbase, PadronNro, &deeds);
    // Told once the write lock is given back.
    if (deeds > 0)
        messages::warning(UsedByDeeds(deeds));
    return st;
}

} // namespace

QString UsedByDeeds(qint64 deeds)
{
    // A count of 1 gives "escritura" and any other count "escrituras", as in "El contribuyente
    // figura en 3 escrituras: no se elimina."
    return QStringLiteral("El contribuyente figura en %1 %2: no se elimina.")
        .arg(deeds)
        .arg(deeds == 1 ? QStringLiteral("escritura") : QStringLiteral("escrituras"));
}

qint64 deedsNaming(db::Database &database, qint16 PadronNro, db::DbError *error)
{
    db::DbError failed;
    // A deed counts once, not once for each declaration sequence that holds a version of it.
    db::Statement count(database,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT MaeAgente, PCabEsPro, PCabEsNro, "
                       "PCabEsAno, PCabEsBis FROM PERCABE WHERE PCabPadNro = ?)"),
        &failed);
    qint64 deeds = -1;
    // Two PERCABE rows that share MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno and PCabEsBis count
    // as 1. If no row is read, the result stays -1, and a failure that set no error of its own
    // takes the database's last error.
    if (count.isValid() && count.bindInt(1, PadronNro)
        && count.step(&failed) == db::Statement::Step::Row)
        deeds = count.int64(0);
    else if (!failed)
        failed = database.lastError();
    if (failed && error)
        *error = failed;
    return failed ? -1 : deeds;
}

bool mayDelete(qint16 PadronNro)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    const qint64 deeds = deedsNaming(*dbase, PadronNro, &error);
    dbase->freeLocks();
    if (error) {
        agents_support::showDbError(error);
        return false;
    }
    if (deeds > 0) {
        messages::warning(UsedByDeeds(deeds));
        return false;
    }
    return true;
}

bool otherWithNumber(const Currency &PadronCuitCont, std::optional<qint16> self, QString &name)
{
    name.clear();
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    // The field definition is passed to bind together with the currency value. A roll without that
    // field is turned into an error.
    const db::TableDef *roll = dbase->tableDef(QStringLiteral("PADRON"), &error);
    const db::FieldDef *cuit = roll ? roll->field(QStringLiteral("PadronCuitCont")) : nullptr;
    if (roll && !cuit)
        error = { db::ErrGeneral, QStringLiteral("Falta el campo PadronCuitCont.") };
    if (cuit) {
        // With a bound null, "PadronNro IS NOT ?" is true for every row, so a new taxpayer is
        // compared with the whole roll; with self bound, that row is left out. The name returned
        // is that of the lowest matching number.
        db::Statement same(*dbase,
            QStringLiteral("SELECT PadronNomCont FROM PADRON WHERE PadronCuitCont = ? "
                           "AND PadronNro IS NOT ? ORDER BY PadronNro LIMIT 1"),
            &error);
        if (same.isValid() && same.bind(1, Variant(PadronCuitCont), cuit, &error)
            && (self ? same.bindInt(2, *self) : same.bindNull(2))) {
            const db::Statement::Step step = same.step(&error);
            if (step == db::Statement::Step::Row)
                name = trimRight(same.text(0));
        }
    }
    dbase->freeLocks();
    if (error) {
        agents_support::showDbError(error);
        return false;
    }
    return true;
}

bool Execute(int &mode, qint16 &PadronNro, Taxpayer &row, record_access::WriteStatus *status)
{
    record_access::WriteStatus st;
    db::Database *dbase = AppDb();
    if (!dbase) {
        st.error = noAppDbError();
    } else if (mode == Insert) {
        st = insertWithNextNumber(*dbase, PadronNro, row);
    } else if (mode == Delete) {
        st = deleteUnused(*dbase, PadronNro);
    } else if (mode == Update || mode == Read) {
        db::TableCursor cursor(
            *dbase, QStringLiteral("PADRON"), QStringLiteral("IPADRON"), mode == Read);
        const QList<Variant> key { Variant::integer(PadronNro) };
        if (!cursor.open(&st.error)) {
            // shown below
        } else if (mode == Update) {
            st = record_access::updateRow(
                cursor, key, [&](db::TableCursor &c) { return assign(c, row); });
        } else if (record_access::find(cursor, key)) {
            row.MaeAgente = cursor.text("MaeAgente");
            row.PadronCuitCont = cursor.currency("PadronCuitCont");
            row.PadronNomCont = cursor.text("PadronNomCont");
            row.PadronTipo = qint16(cursor.number("PadronTipo"));
        } else {
            st.notFound = true;
        }
    } else {
        st.notFound = true;
    }
    // Only database errors are shown here: a refused delete has already warned, and notFound shows
    // nothing.
    if (st.error)
        agents_support::showDbError(st.error);
    if (dbase)
        dbase->freeLocks();
    const bool done = st.ok();
    if (status)
        *status = st;
    return done;
}

} // namespace PGRABAPADRON_MOD
