#include "ptraenomencla_mod.h"

#include "agents/agents_support.h"
#include "platform/db/table_cursor.h"
#include "runtime/app_database.h"

namespace PTRAENOMENCLA_MOD {

namespace {

void loadRow(const db::TableCursor &c, OperaValues &v)
{
    v.OperaAlic = c.currency("OperaAlic");
    v.OperaBaseImp = c.currency("OperaBaseImp");
    v.OperaCalculo = c.text("OperaCalculo");
    v.OperaConcepto = c.text("OperaConcepto");
    v.OperaDescrip = c.text("OperaDescrip");
    v.OperaImpFijo = c.currency("OperaImpFijo");
    v.OperaMinimo = c.currency("OperaMinimo");
    v.OperaNorma1 = c.text("OperaNorma1");
    v.OperaNorma2 = c.text("OperaNorma2");
    v.OperaTipo = qint16(c.number("OperaTipo"));
    v.OperaAlic2015 = c.currency("OperaAlic2015");
    v.OperaFijo2015 = c.currency("OperaFijo2015");
    v.OperaMin2015 = c.currency("OperaMin2015");
    v.OperaAlic2016 = c.currency("OperaAlic2016");
    v.OperaFijo2016 = c.currency("OperaFijo2016");
    v.OperaMin2016 = c.currency("OperaMin2016");
    v.OperaAlic2017 = c.currency("OperaAlic2017");
    v.OperaFijo2017 = c.currency("OperaFijo2017");
    v.OperaMin2017 = c.currency("OperaMin2017");
    v.OperaInmue = qint16(c.number("OperaInmue"));
}

} // namespace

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
    cursor.seek(db::TableCursor::Seek::GreaterOrEqual, { key });
    dbase->freeLocks();
    const bool found = !cursor.eof() && cursor.currentKeyEquals({ key });
    if (found && OperaNro != TypedOperation)
        loadRow(cursor, values);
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
