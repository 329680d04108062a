#include "deedlist/deed_list_rows.h"

#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/qv_stdfu_mod.h"

namespace deedlist {

namespace {

Variant i16(qint16 v)
{
    return Variant::integer(v);
}

Variant i32(qint32 v)
{
    return Variant::longValue(v);
}

qint16 toI16(const Variant &v)
{
    return qint16(v.toInt64());
}

qint32 toI32(const Variant &v)
{
    return qint32(v.toInt64());
}

Date toDate(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? EmptyDate : v.toDate();
}

// RGB numbers with red in the low byte.
constexpr qint32 rgb(int r, int g, int b)
{
    return qint32(r | (g << 8) | (b << 16));
}

} // namespace

QList<Variant> ListedDeed::values() const
{
    return { MaeAgente, PCabEsPro, i32(PCabEsNro), i16(PCabEsAno), i16(PCabEsBis), i16(PCabEsSec),
        PCabFecha, i16(PCabPadNro), i16(PCabCantOper), PCabTotalSel, PCabPadNom, PCabPadCuit,
        i32(PCabNroCons), i16(PCabAnoCons), i32(PCabBoleta), PCabBolFPago, PCabFecGraba,
        i16(PCabMes), i16(PCabAno), i16(PCabImpreso), PCabAnula, i16(DecAno), i16(DecMes),
        i16(DecSec), i32(PCabBolNLiq), i16(PCabBolALiq) };
}

ListedDeed ListedDeed::fromValues(const QList<Variant> &v)
{
    ListedDeed d;
    if (v.size() < FieldCount)
        return d;
    d.MaeAgente = v[0].toText();
    d.PCabEsPro = v[1].toText();
    d.PCabEsNro = toI32(v[2]);
    d.PCabEsAno = toI16(v[3]);
    d.PCabEsBis = toI16(v[4]);
    d.PCabEsSec = toI16(v[5]);
    d.PCabFecha = toDate(v[6]);
    d.PCabPadNro = toI16(v[7]);
    d.PCabCantOper = toI16(v[8]);
    d.PCabTotalSel = v[9].toCurrency();
    d.PCabPadNom = v[10].toText();
    d.PCabPadCuit = v[11].toCurrency();
    d.PCabNroCons = toI32(v[12]);
    d.PCabAnoCons = toI16(v[13]);
    d.PCabBoleta = toI32(v[14]);
    d.PCabBolFPago = toDate(v[15]);
    d.PCabFecGraba = toDate(v[16]);
    d.PCabMes = toI16(v[17]);
    d.PCabAno = toI16(v[18]);
    d.PCabImpreso = toI16(v[19]);
    d.PCabAnula = v[20].toText();
    d.DecAno = toI16(v[21]);
    d.DecMes = toI16(v[22]);
    d.DecSec = toI16(v[23]);
    d.PCabBolNLiq = toI32(v[24]);
    d.PCabBolALiq = toI16(v[25]);
    return d;
}

bool ListedDeed::annulled() const
{
    return trimRight(PCabAnula) == QLatin1String("S");
}

void DeedTotals::count(const ListedDeed &deed)
{
    ++Xperce;
    if (!trimRight(deed.PCabAnula).isEmpty())
        return;
    PCabTotalSel += deed.PCabTotalSel;
    if (deed.slipPaid()) {
        ++Xpagos;
        Xtotalpago += deed.PCabTotalSel;
    }
}

RowStyle rowStyle(const QString &PCabAnula, qint32 PCabBoleta, const Date &PCabBolFPago)
{
    if (PCabBoleta > 0)
        return PCabBolFPago.isEmpty() ? RowStyle::SlipUnpaid : RowStyle::SlipPaid;
    return PCabAnula == QLatin1String("S") ? RowStyle::Annulled : RowStyle::None;
}

StyleColours styleColours(RowStyle style)
{
    const QString white = QStringLiteral("WHT0");
    switch (style) {
    case RowStyle::Annulled:
        return { white, QStringLiteral("RED"), rgb(255, 255, 255), rgb(128, 0, 0) };
    case RowStyle::SlipUnpaid:
        return { white, QStringLiteral("BLU0"), rgb(255, 255, 255), rgb(0, 0, 255) };
    case RowStyle::SlipPaid:
        return { white, QStringLiteral("BLU"), rgb(255, 255, 255), rgb(0, 0, 128) };
    case RowStyle::None:
        break;
    }
    return {};
}

QString periodText(const Declaration &d)
{
    using qv_stdfu_mod::NumToText;
    return NumToText(Variant::integer(d.DecAno), 4, 0) + QLatin1Char('/')
        + NumToText(Variant::integer(qint16(d.DecMes + 100)), 3, 0).right(2) + QLatin1Char('-')
        + NumToText(Variant::integer(d.DecSec), 1, 0);
}

bool readDeeds(db::Database &database, const Declaration &declaration, const DeedVisitor &visit,
    db::DbError *error)
{
    // Every header of the agent is read in its primary order; those of the declaration are
    // kept, so the list comes out by protocol, number, year, bis and sequence.
    db::TableCursor row(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!row.open(error))
        return false;
    const QString agent = trimRight(declaration.MaeAgente);
    row.seek(db::TableCursor::Seek::GreaterOrEqual, { agent });
    for (; !row.eof() && trimRight(row.text(QStringLiteral("MaeAgente"))) == agent;
         row.moveNext()) {
        if (row.number(QStringLiteral("DecAno")) != declaration.DecAno
            || row.number(QStringLiteral("DecMes")) != declaration.DecMes
            || row.number(QStringLiteral("DecSec")) != declaration.DecSec)
            continue;
        ListedDeed d;
        d.MaeAgente = row.text(QStringLiteral("MaeAgente"));
        d.PCabEsPro = row.text(QStringLiteral("PCabEsPro"));
        d.PCabEsNro = qint32(row.number(QStringLiteral("PCabEsNro")));
        d.PCabEsAno = qint16(row.number(QStringLiteral("PCabEsAno")));
        d.PCabEsBis = qint16(row.number(QStringLiteral("PCabEsBis")));
        d.PCabEsSec = qint16(row.number(QStringLiteral("PCabEsSec")));
        d.PCabFecha = row.date(QStringLiteral("PCabFecha"));
        d.PCabPadNro = qint16(row.number(QStringLiteral("PCabPadNro")));
        d.PCabCantOper = qint16(row.number(QStringLiteral("PCabCantOper")));
        d.PCabTotalSel = row.currency(QStringLiteral("PCabTotalSel"));
        d.PCabPadNom = row.text(QStringLiteral("PCabPadNom"));
        d.PCabPadCuit = row.currency(QStringLiteral("PCabPadCuit"));
        d.PCabNroCons = qint32(row.number(QStringLiteral("PCabNroCons")));
        d.PCabAnoCons = qint16(row.number(QStringLiteral("PCabAnoCons")));
        d.PCabBoleta = qint32(row.number(QStringLiteral("PCabBoleta")));
        d.PCabBolFPago = row.date(QStringLiteral("PCabBolFPago"));
        d.PCabFecGraba = row.date(QStringLiteral("PCabFecGraba"));
        d.PCabMes = qint16(row.number(QStringLiteral("PCabMes")));
        d.PCabAno = qint16(row.number(QStringLiteral("PCabAno")));
        d.PCabImpreso = qint16(row.number(QStringLiteral("PCabImpreso")));
        d.PCabAnula = row.text(QStringLiteral("PCabAnula"));
        d.DecAno = declaration.DecAno;
        d.DecMes = declaration.DecMes;
        d.DecSec = declaration.DecSec;
        d.PCabBolNLiq = qint32(row.number(QStringLiteral("PCabBolNLiq")));
        d.PCabBolALiq = qint16(row.number(QStringLiteral("PCabBolALiq")));
        if (!visit(d))
            return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

bool readDueDate(
    db::Database &database, const Declaration &declaration, Date *dueDate, db::DbError *error)
{
    *dueDate = EmptyDate;
    db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!row.open(error))
        return false;
    const QList<Variant> key
        = { trimRight(declaration.MaeAgente), Variant::integer(declaration.DecAno),
              Variant::integer(declaration.DecMes), Variant::integer(declaration.DecSec) };
    if (row.seek(db::TableCursor::Seek::Equal, key)) {
        *dueDate = row.date(QStringLiteral("DecFecVenc"));
        return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

} // namespace deedlist
