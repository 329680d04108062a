/*
 * Reads one OPERA row by code for the lookup, and picks the rate, fixed amount and minimum in
 * force on a deed date. Execute opens a read-only cursor and loads the row through
 * nomenclator_row::load, except for the typed-operation code. It frees the locks after the seek
 * and again after closing.
 */
#include "ptraenomencla_mod.h"

#include "agents/agents_support.h"
#include "nomenclator_row.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"

namespace PTRAENOMENCLA_MOD {

bool Execute(const qint16 &OperaNro, OperaValues &values)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::TableCursor cursor(*dbase, QStringLiteral("OPERA"), QStringLiteral("IOPERA"), true);
    db::DbError error;
    if (!cursor.open(&error)) {
        agents_support::showDbError(error);
        return false;
    }
    const Variant key = Variant::integer(OperaNro);
    // A greater-or-equal seek stops on the next code when the one asked for is missing, so found
    // also compares the key under the cursor.
    cursor.seek(db::TableCursor::Seek::GreaterOrEqual, { key });
    dbase->freeLocks();
    const bool found = !cursor.eof() && cursor.currentKeyEquals({ key });
    // Code 9999 reports found but leaves values alone, keeping what the agent typed.
    if (found && OperaNro != TypedOperation)
        nomenclator_row::load(cursor, values);
    error = cursor.lastError();
    cursor.close();
    dbase->freeLocks();
    if (error) {
        agents_support::showDbError(error);
        return false;
    }
    return found;
}

PeriodValues valuesInForce(const OperaValues &v, const Date &deedDate)
{
    // The tests run newest first, so a 2017 deed takes the 2017 columns even though it also passes
    // the 2016 and 2015 tests.
    static const Date from2015 = *Date::fromYmd(2015, 1, 1);
    static const Date from2016 = *Date::fromYmd(2016, 1, 1);
    static const Date from2017 = *Date::fromYmd(2017, 1, 1);
    if (deedDate >= from2017)
        return { v.OperaAlic2017, v.OperaFijo2017, v.OperaMin2017 };
    if (deedDate >= from2016)
        return { v.OperaAlic2016, v.OperaFijo2016, v.OperaMin2016 };
    if (deedDate >= from2015)
        return { v.OperaAlic2015, v.OperaFijo2015, v.OperaMin2015 };
    return { v.OperaAlic, v.OperaImpFijo, v.OperaMinimo };
}

} // namespace PTRAENOMENCLA_MOD
