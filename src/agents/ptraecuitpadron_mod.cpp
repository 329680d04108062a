/*
 * Looks up one PADRON row by its roll number through a cursor on IPADRON and copies its
 * identification number and name.
 */
#include "ptraecuitpadron_mod.h"

#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PTRAECUITPADRON_MOD {

bool Execute(const qint16 &PadronNro, Currency &PadronCuitCont, QString &PadronNomCont)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::TableCursor cursor(*dbase, QStringLiteral("PADRON"), QStringLiteral("IPADRON"), true);
    bool found = false;
    if (cursor.open() && record_access::find(cursor, { Variant::integer(PadronNro) })) {
        PadronCuitCont = cursor.currency("PadronCuitCont");
        PadronNomCont = cursor.text("PadronNomCont");
        found = true;
    }
    // The locks are freed whether or not the row was found.
    dbase->freeLocks();
    return found;
}

} // namespace PTRAECUITPADRON_MOD
