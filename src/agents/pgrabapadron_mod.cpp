#include "pgrabapadron_mod.h"

#include "agents_support.h"
#include "ptraeultpadron_mod.h"
#include "runtime/data/app_database.h"

namespace PGRABAPADRON_MOD {

namespace {

bool assign(db::TableCursor &c, const Taxpayer &t)
{
    return c.setValue("MaeAgente", t.MaeAgente) && c.setValue("PadronCuitCont", t.PadronCuitCont)
        && c.setValue("PadronNomCont", t.PadronNomCont)
        && c.setValue("PadronTipo", Variant::integer(t.PadronTipo));
}

record_access::WriteStatus insertWithNextNumber(
    db::Database &dbase, qint16 &PadronNro, const Taxpayer &row)
{
    record_access::WriteStatus st;
    // The write lock is taken before the number is read, so nobody can take it meanwhile.
    db::Transaction t(dbase);
    if (!t.begin(&st.error))
        return st;
    const qint16 number = PTRAEULTPADRON_MOD::nextNumber(dbase, &st.error);
    if (st.error)
        return st;
    db::TableCursor cursor(dbase, QStringLiteral("PADRON"), QStringLiteral("IPADRON"));
    if (!cursor.open(&st.error))
        return st;
    st = record_access::insertRow(cursor, [&](db::TableCursor &c) {
        return c.setValue("PadronNro", Variant::integer(number)) && assign(c, row);
    });
    cursor.close();
    if (!st.ok() || !t.commit(&st.error))
        return st;
    PadronNro = number;
    return st;
}

} // namespace

bool Execute(int &mode, qint16 &PadronNro, Taxpayer &row, record_access::WriteStatus *status)
{
    record_access::WriteStatus st;
    db::Database *dbase = AppDb();
    if (!dbase) {
        st.error = noAppDbError();
    } else if (mode == Insert) {
        st = insertWithNextNumber(*dbase, PadronNro, row);
    } else if (mode == Update || mode == Delete || mode == Read) {
        db::TableCursor cursor(
            *dbase, QStringLiteral("PADRON"), QStringLiteral("IPADRON"), mode == Read);
        const QList<Variant> key { Variant::integer(PadronNro) };
        if (!cursor.open(&st.error)) {
            // shown below
        } else if (mode == Update) {
            st = record_access::updateRow(
                cursor, key, [&](db::TableCursor &c) { return assign(c, row); });
        } else if (mode == Delete) {
            st = record_access::deleteRow(cursor, key);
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
