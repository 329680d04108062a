/*
 * Converts a deed header between ListedDeed's fields and the list's 26 values, and holds the
 * column table that both the grid and the reads use. values, fromValues and the Column enum all
 * follow the order of Columns, and the static_assert ties that table to FieldCount.
 * DeedTotals::count reads the cursor directly through the places readDeeds hands it. The rowStyle
 * overloads take a ListedDeed, separate values or a cell lookup, and all end in one rule: a slip
 * decides over the annulment. styleColours then turns the chosen style into style-set names and
 * RGB numbers.
 */
#include "deedlist/deed_list_rows.h"

#include "deeds/declaration_period.h"
#include "platform/values/text.h"

#include <iterator>

namespace deedlist {

namespace {

// Short fields go into Variant as integer and 32-bit ones as longValue, matching the Integer and
// Long types of their columns.
Variant i16(qint16 v)
{
    return Variant::integer(v);
}

Variant i32(qint32 v)
{
    return Variant::longValue(v);
}

// Values are read as 64 bits and narrowed to the field's width.
qint16 toI16(const Variant &v)
{
    return qint16(v.toInt64());
}

qint32 toI32(const Variant &v)
{
    return qint32(v.toInt64());
}

// A null or empty value becomes the empty date, so a missing payment date counts as unpaid.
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
// Adding a column without a field, or a field without a column, stops the build here.
static_assert(std::size(Columns) == ListedDeed::FieldCount);

// A slip counts as paid only with a positive number and a payment date; for example, slip 0 with a
// date is not paid, and neither is slip 12 without one.
bool paidSlip(qint32 PCabBoleta, const Date &PCabBolFPago)
{
    return PCabBoleta > 0 && !PCabBolFPago.isEmpty();
}

// RGB numbers with red in the low byte.
constexpr qint32 rgb(int r, int g, int b)
{
    // For example, rgb(128, 0, 0) is 128 and rgb(0, 0, 255) is 255 << 16 = 16711680.
    return qint32(r | (g << 8) | (b << 16));
}

} // namespace

QList<Variant> ListedDeed::values() const
{
    // The order must match Columns: place 14 is PCabBoleta and 15 is PCabBolFPago, as BoletaColumn
    // and BolFPagoColumn expect.
    return { MaeAgente, PCabEsPro, i32(PCabEsNro), i16(PCabEsAno), i16(PCabEsBis), i16(PCabEsSec),
        PCabFecha, i16(PCabPadNro), i16(PCabCantOper), PCabTotalSel, PCabPadNom, PCabPadCuit,
        i32(PCabNroCons), i16(PCabAnoCons), i32(PCabBoleta), PCabBolFPago, PCabFecGraba,
        i16(PCabMes), i16(PCabAno), i16(PCabImpreso), PCabAnula, i16(DecAno), i16(DecMes),
        i16(DecSec), i32(PCabBolNLiq), i16(PCabBolALiq) };
}

ListedDeed ListedDeed::fromValues(const QList<Variant> &v)
{
    ListedDeed d;
    // A short list gives a default deed instead of reading past its end; values past the 26th are
    // ignored.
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
    // Only "S", once trailing blanks are cut, counts as annulled.
    return trimRight(PCabAnula) == QLatin1String("S");
}

bool ListedDeed::slipPaid() const
{
    return paidSlip(PCabBoleta, PCabBolFPago);
}

void DeedTotals::count(const db::TableCursor &deed, const db::TableCursor::Field *columns)
{
    // Every deed is counted before the annulment check, so an annulled deed adds to Xperce but to
    // no amount.
    ++Xperce;
    // Any non-blank PCabAnula keeps the deed out of the amounts.
    if (!trimRight(deed.text(columns[AnulaColumn])).isEmpty())
        return;
    const Currency total = deed.currency(columns[TotalSelColumn]);
    PCabTotalSel += total;
    // For example, a deed of 150.00 with slip 12 and a payment date adds 150.00 to both amounts
    // and one to Xpagos; without the date it adds only to PCabTotalSel.
    if (paidSlip(qint32(deed.number(columns[BoletaColumn])), deed.date(columns[BolFPagoColumn]))) {
        ++Xpagos;
        Xtotalpago += total;
    }
}

RowStyle rowStyle(const QString &PCabAnula, qint32 PCabBoleta, const Date &PCabBolFPago)
{
    // Any positive slip gives a slip style whatever the annulment, so an annulled deed with slip 7
    // and no payment date is SlipUnpaid. Without a slip, only an exact "S" gives Annulled, because
    // the text is compared as given.
    if (PCabBoleta > 0)
        return PCabBolFPago.isEmpty() ? RowStyle::SlipUnpaid : RowStyle::SlipPaid;
    return PCabAnula == QLatin1String("S") ? RowStyle::Annulled : RowStyle::None;
}

RowStyle rowStyle(const std::function<Variant(int column)> &cell)
{
    // The three cells are fetched by column index; a null payment cell reads as the empty date.
    const Variant payment = cell(BolFPagoColumn);
    return rowStyle(cell(AnulaColumn).toText(), qint32(cell(BoletaColumn).toInt64()),
        payment.isNull() ? EmptyDate : payment.toDate());
}

StyleColours styleColours(RowStyle style)
{
    // Each painted style has a pair of style-set names and its RGB numbers; None falls through to
    // empty names and zero colours.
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
    return declaration_period::periodText(d.DecAno, d.DecMes, d.DecSec);
}

std::span<const GridColumnSpec> columns()
{
    // The span views the static table, so it stays valid for the whole run.
    return Columns;
}

ListedDeed asShown(ListedDeed deed)
{
    // Only the four texts change: trailing blanks are cut, and the agent is also put in capitals.
    deed.MaeAgente = trimRight(deed.MaeAgente).toUpper();
    deed.PCabEsPro = trimRight(deed.PCabEsPro);
    deed.PCabPadNom = trimRight(deed.PCabPadNom);
    deed.PCabAnula = trimRight(deed.PCabAnula);
    return deed;
}

} // namespace deedlist
