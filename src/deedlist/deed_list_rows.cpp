#include "deedlist/deed_list_rows.h"

#include "deeds/declaration_period.h"
#include "deeds/deed_store.h"
#include "frame/panelgrid.h"
#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"

#include <iterator>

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

// The list's columns in the order of the row's fields; sizes in twips.
const GridColumnSpec Columns[] = {
    { "Agente", "MaeAgente", db::FieldType::Text, 10, 1170, false, "", 10 },
    { "Protoc", "PCabEsPro", db::FieldType::Text, 1, 720, true, "", 1 },
    { "Escritura", "PCabEsNro", db::FieldType::Long, 0, 975, true, "#####0;-####0", 6 },
    { "Año", "PCabEsAno", db::FieldType::Integer, 0, 750, true, "###0;-##0", 4 },
    { "Bis", "PCabEsBis", db::FieldType::Integer, 0, 450, true, "##0;-#0", 3 },
    { "Sec", "PCabEsSec", db::FieldType::Integer, 0, 540, true, "0", 1 },
    { "Fecha", "PCabFecha", db::FieldType::Date, 0, 1170, true, "dd/mm/yyyy", 10 },
    { "Padron Nro", "PCabPadNro", db::FieldType::Integer, 0, 1110, false, "###0;-##0", 4 },
    { "Cant Oper", "PCabCantOper", db::FieldType::Integer, 0, 1005, true, "###0;-##0", 4 },
    { "Total Sellado", "PCabTotalSel", db::FieldType::Currency, 0, 1275, true,
        "######0.00;-#####0.00", 10 },
    { "Nombre", "PCabPadNom", db::FieldType::Text, 40, 4320, true, "", 40 },
    { "Cuit", "PCabPadCuit", db::FieldType::Currency, 0, 1485, true, "##########0;-#########0",
        11 },
    { "Nro Cons", "PCabNroCons", db::FieldType::Long, 0, 930, true, "#####0;-####0", 6 },
    { "Año Cons", "PCabAnoCons", db::FieldType::Integer, 0, 960, true, "###0;-##0", 4 },
    { "Boleta", "PCabBoleta", db::FieldType::Long, 0, 810, true, "#####0;-####0", 6 },
    { "Fecha Pago", "PCabBolFPago", db::FieldType::Date, 0, 1770, true, "dd/mm/yyyy", 10 },
    { "Fecha Graba", "PCabFecGraba", db::FieldType::Date, 0, 1245, true, "dd/mm/yyyy", 10 },
    { "Mes", "PCabMes", db::FieldType::Integer, 0, 495, true, "#0;-0", 2 },
    { "Año", "PCabAno", db::FieldType::Integer, 0, 585, true, "###0;-##0", 4 },
    { "Impreso", "PCabImpreso", db::FieldType::Integer, 0, 810, true, "0", 1 },
    { "Anula", "PCabAnula", db::FieldType::Text, 1, 630, true, "", 1 },
    { "Año DDJJ", "DecAno", db::FieldType::Integer, 0, 990, false, "###0;-##0", 4 },
    { "Mes DDJJ", "DecMes", db::FieldType::Integer, 0, 1005, false, "#0;-0", 2 },
    { "Secuencia DDJJ", "DecSec", db::FieldType::Integer, 0, 1560, false, "0", 1 },
    { "Nro Liq", "PCabBolNLiq", db::FieldType::Long, 0, 1305, true, "#####0;-####0", 6 },
    { "Año Liq", "PCabBolALiq", db::FieldType::Integer, 0, 1395, true, "###0;-##0", 4 },
};
static_assert(std::size(Columns) == ListedDeed::FieldCount);

// Where the walk and the totals find their values among the columns.
enum ListColumn {
    AgentColumn = 0,
    TotalSelColumn = 9,
    BoletaColumn = 14,
    BolFPagoColumn = 15,
    AnulaColumn = 20,
    DecAnoColumn = 21,
    DecMesColumn = 22,
    DecSecColumn = 23,
};

bool paidSlip(qint32 PCabBoleta, const Date &PCabBolFPago)
{
    return PCabBoleta > 0 && !PCabBolFPago.isEmpty();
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

bool ListedDeed::slipPaid() const
{
    return paidSlip(PCabBoleta, PCabBolFPago);
}

void DeedTotals::count(const db::TableCursor &deed, const db::TableCursor::Field *columns)
{
    ++Xperce;
    if (!trimRight(deed.text(columns[AnulaColumn])).isEmpty())
        return;
    const Currency total = deed.currency(columns[TotalSelColumn]);
    PCabTotalSel += total;
    if (paidSlip(qint32(deed.number(columns[BoletaColumn])), deed.date(columns[BolFPagoColumn]))) {
        ++Xpagos;
        Xtotalpago += total;
    }
}

RowStyle rowStyle(const QString &PCabAnula, qint32 PCabBoleta, const Date &PCabBolFPago)
{
    if (PCabBoleta > 0)
        return PCabBolFPago.isEmpty() ? RowStyle::SlipUnpaid : RowStyle::SlipPaid;
    return PCabAnula == QLatin1String("S") ? RowStyle::Annulled : RowStyle::None;
}

RowStyle rowStyle(const std::function<Variant(int column)> &cell)
{
    const Variant payment = cell(BolFPagoColumn);
    return rowStyle(cell(AnulaColumn).toText(), qint32(cell(BoletaColumn).toInt64()),
        payment.isNull() ? EmptyDate : payment.toDate());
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

void paintRow(PanelGrid &list, int row, RowStyle style)
{
    const StyleColours c = styleColours(style);
    list.paintRow(row, style == RowStyle::None ? QString() : c.fore, c.back, c.foreRgb, c.backRgb,
        { 0, 5, 7 });
}

void paintRow(PanelGrid &list, int row)
{
    if (row < 0 || row >= list.rowCount())
        return;
    paintRow(list, row, rowStyle([&list, row](int column) { return list.value(row, column); }));
}

QString periodText(const Declaration &d)
{
    return declaration_period::periodText(d.DecAno, d.DecMes, d.DecSec);
}

std::span<const GridColumnSpec> columns()
{
    return Columns;
}

bool readDeeds(db::Database &database, const Declaration &declaration, const DeedVisitor &visit,
    db::DbError *error)
{
    // The declaration's headers in the order of its index: by protocol, number, year, bis and
    // sequence. Only the list's columns are read, by their places.
    db::TableCursor row(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE1"), true);
    QStringList names;
    for (const GridColumnSpec &c : Columns)
        names << QString::fromLatin1(c.field);
    row.selectFields(names);
    if (!row.open(error))
        return false;
    db::TableCursor::Field fields[ListedDeed::FieldCount];
    for (int c = 0; c < ListedDeed::FieldCount; ++c)
        fields[c] = row.field(names[c]);
    const QList<Variant> key { trimRight(declaration.MaeAgente),
        Variant::integer(declaration.DecAno), Variant::integer(declaration.DecMes),
        Variant::integer(declaration.DecSec) };
    const QString agent = trimRight(declaration.MaeAgente);
    for (row.seek(db::TableCursor::Seek::GreaterOrEqual, key); !row.eof(); row.moveNext()) {
        // The key's fields are among the columns: the walk ends where they change.
        if (row.number(fields[DecSecColumn]) != declaration.DecSec
            || row.number(fields[DecMesColumn]) != declaration.DecMes
            || row.number(fields[DecAnoColumn]) != declaration.DecAno
            || trimRight(row.text(fields[AgentColumn])) != agent)
            break;
        if (!visit(row, fields))
            return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

ListedDeed asShown(ListedDeed deed)
{
    deed.MaeAgente = trimRight(deed.MaeAgente).toUpper();
    deed.PCabEsPro = trimRight(deed.PCabEsPro);
    deed.PCabPadNom = trimRight(deed.PCabPadNom);
    deed.PCabAnula = trimRight(deed.PCabAnula);
    return deed;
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

bool readAgent(db::Database &database, const Declaration &declaration, QString *key, QString *name,
    db::DbError *error)
{
    key->clear();
    name->clear();
    db::TableCursor row(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    row.selectFields({ QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre") });
    if (!row.open(error))
        return false;
    if (row.seek(db::TableCursor::Seek::Equal, { trimRight(declaration.MaeAgente) })) {
        *key = row.text(QStringLiteral("MaeAgente"));
        *name = row.text(QStringLiteral("MaeNombre"));
        return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

bool load(const Declaration &declaration, DeedTotals &totals, const RowAdder &add)
{
    db::Database *data = AppDb();
    if (!data)
        return false;
    db::DbError error;
    GridRows::FromCursor columns[ListedDeed::FieldCount];
    const bool read = readDeeds(
        *data, declaration,
        [&](const db::TableCursor &deed, const db::TableCursor::Field *fields) {
            totals.count(deed, fields);
            for (int c = 0; c < ListedDeed::FieldCount; ++c)
                columns[c].field = fields[c];
            return add(deed, columns);
        },
        &error);
    if (!read)
        deed_store::showError(error);
    return read;
}

Heading readHeading(const Declaration &declaration)
{
    Heading h;
    if (db::Database *data = AppDb()) {
        db::DbError error;
        if (!readAgent(*data, declaration, &h.agentKey, &h.agentName, &error))
            deed_store::showError(error);
        if (!readDueDate(*data, declaration, &h.dueDate, &error))
            deed_store::showError(error);
    }
    return h;
}

} // namespace deedlist
