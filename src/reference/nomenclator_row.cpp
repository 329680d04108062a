/*
 * Copies a nomenclator record, all fields except OperaNro, between a db::TableCursor and
 * OperaValues by field name. eachField lists the twenty fields once. load reads them through the
 * read overloads, and assign writes them through the toVariant overloads, so the two always cover
 * the same fields. The overload for each member is chosen by the member's type.
 */
#include "nomenclator_row.h"

namespace nomenclator_row {

namespace {

// Every field of the row but OperaNro, with its member, in one list for reading and writing.
template <class Values, class Visit> void eachField(Values &v, Visit &&visit)
{
    // assign writes in this order, so the order decides which fields are already set when a write
    // fails.
    visit("OperaAlic", v.OperaAlic);
    visit("OperaBaseImp", v.OperaBaseImp);
    visit("OperaCalculo", v.OperaCalculo);
    visit("OperaConcepto", v.OperaConcepto);
    visit("OperaDescrip", v.OperaDescrip);
    visit("OperaImpFijo", v.OperaImpFijo);
    visit("OperaMinimo", v.OperaMinimo);
    visit("OperaNorma1", v.OperaNorma1);
    visit("OperaNorma2", v.OperaNorma2);
    visit("OperaTipo", v.OperaTipo);
    visit("OperaAlic2015", v.OperaAlic2015);
    visit("OperaFijo2015", v.OperaFijo2015);
    visit("OperaMin2015", v.OperaMin2015);
    visit("OperaAlic2016", v.OperaAlic2016);
    visit("OperaFijo2016", v.OperaFijo2016);
    visit("OperaMin2016", v.OperaMin2016);
    visit("OperaAlic2017", v.OperaAlic2017);
    visit("OperaFijo2017", v.OperaFijo2017);
    visit("OperaMin2017", v.OperaMin2017);
    visit("OperaInmue", v.OperaInmue);
}

void read(const db::TableCursor &c, const QString &field, Currency &out)
{
    out = c.currency(field);
}
void read(const db::TableCursor &c, const QString &field, QString &out)
{
    out = c.text(field);
}
void read(const db::TableCursor &c, const QString &field, qint16 &out)
{
    // The cursor's number is narrowed to qint16.
    out = qint16(c.number(field));
}

Variant toVariant(const Currency &v)
{
    return v;
}
Variant toVariant(const QString &v)
{
    return v;
}
Variant toVariant(qint16 v)
{
    return Variant::integer(v);
}

} // namespace

void load(const db::TableCursor &cursor, PTRAENOMENCLA_MOD::OperaValues &values)
{
    eachField(values,
        [&](const char *field, auto &member) { read(cursor, QLatin1String(field), member); });
}

bool assign(
    db::TableCursor &cursor, const PTRAENOMENCLA_MOD::OperaValues &values, db::DbError *error)
{
    bool ok = true;
    eachField(values, [&](const char *field, const auto &member) {
        // Once a setValue fails, ok stays false and the later fields are skipped, so error is not
        // handed to another call after the first failure.
        ok = ok && cursor.setValue(QLatin1String(field), toVariant(member), error);
    });
    return ok;
}

} // namespace nomenclator_row
