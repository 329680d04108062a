#include "nomenclator_row.h"

namespace nomenclator_row {

namespace {

// Every field of the row but OperaNro, with its member, in one list for reading and writing.
template <class Values, class Visit> void eachField(Values &v, Visit &&visit)
{
    visit(QStringLiteral("OperaAlic"), v.OperaAlic);
    visit(QStringLiteral("OperaBaseImp"), v.OperaBaseImp);
    visit(QStringLiteral("OperaCalculo"), v.OperaCalculo);
    visit(QStringLiteral("OperaConcepto"), v.OperaConcepto);
    visit(QStringLiteral("OperaDescrip"), v.OperaDescrip);
    visit(QStringLiteral("OperaImpFijo"), v.OperaImpFijo);
    visit(QStringLiteral("OperaMinimo"), v.OperaMinimo);
    visit(QStringLiteral("OperaNorma1"), v.OperaNorma1);
    visit(QStringLiteral("OperaNorma2"), v.OperaNorma2);
    visit(QStringLiteral("OperaTipo"), v.OperaTipo);
    visit(QStringLiteral("OperaAlic2015"), v.OperaAlic2015);
    visit(QStringLiteral("OperaFijo2015"), v.OperaFijo2015);
    visit(QStringLiteral("OperaMin2015"), v.OperaMin2015);
    visit(QStringLiteral("OperaAlic2016"), v.OperaAlic2016);
    visit(QStringLiteral("OperaFijo2016"), v.OperaFijo2016);
    visit(QStringLiteral("OperaMin2016"), v.OperaMin2016);
    visit(QStringLiteral("OperaAlic2017"), v.OperaAlic2017);
    visit(QStringLiteral("OperaFijo2017"), v.OperaFijo2017);
    visit(QStringLiteral("OperaMin2017"), v.OperaMin2017);
    visit(QStringLiteral("OperaInmue"), v.OperaInmue);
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
    eachField(values, [&](const QString &field, auto &member) { read(cursor, field, member); });
}

bool assign(
    db::TableCursor &cursor, const PTRAENOMENCLA_MOD::OperaValues &values, db::DbError *error)
{
    bool ok = true;
    eachField(values, [&](const QString &field, const auto &member) {
        ok = ok && cursor.setValue(field, toVariant(member), error);
    });
    return ok;
}

} // namespace nomenclator_row
