// The deeds of one monthly declaration as the deed list shows them: the row of each deed header
// and the list's columns, the totals counted while they are read, the colour a row takes from
// its annulment and its advance-payment slip, and the period text of the list.
#pragma once

#include "frame/grid_column.h"
#include "platform/db/table_cursor.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "platform/values/variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <span>

namespace deedlist {

// The declaration whose deeds are listed.
struct Declaration
{
    QString MaeAgente;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
};

// One deed header, in the order of the list's columns.
struct ListedDeed
{
    QString MaeAgente;
    QString PCabEsPro;
    qint32 PCabEsNro = 0;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint16 PCabEsSec = 0;
    Date PCabFecha = EmptyDate;
    qint16 PCabPadNro = 0;
    qint16 PCabCantOper = 0;
    Currency PCabTotalSel;
    QString PCabPadNom;
    Currency PCabPadCuit;
    qint32 PCabNroCons = 0;
    qint16 PCabAnoCons = 0;
    qint32 PCabBoleta = 0;
    Date PCabBolFPago = EmptyDate;
    Date PCabFecGraba = EmptyDate;
    qint16 PCabMes = 0;
    qint16 PCabAno = 0;
    qint16 PCabImpreso = 0;
    QString PCabAnula;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    qint32 PCabBolNLiq = 0;
    qint16 PCabBolALiq = 0;

    static constexpr int FieldCount = 26;
    // The 26 values in column order, and back (a missing or unreadable value reads as 0, an
    // empty text or the empty date).
    QList<Variant> values() const;
    static ListedDeed fromValues(const QList<Variant> &values);

    bool annulled() const;
    // An advance-payment slip with its payment date.
    bool slipPaid() const;
};

// The list's columns in the order of ListedDeed's fields, sizes in twips.
std::span<const GridColumnSpec> columns();
// The columns the reads, the rules and the painting look at.
enum Column {
    AgentColumn = 0,
    SecColumn = 5,
    PadNroColumn = 7,
    TotalSelColumn = 9,
    BoletaColumn = 14,
    BolFPagoColumn = 15,
    AnulaColumn = 20,
    DecAnoColumn = 21,
    DecMesColumn = 22,
    DecSecColumn = 23,
};

// The two rows of totals under the list.
struct DeedTotals
{
    qint32 Xperce = 0; // every deed, annulled ones included
    Currency PCabTotalSel; // tax of the deeds in effect
    qint32 Xpagos = 0; // deeds in effect whose slip was paid
    Currency Xtotalpago; // their tax

    // One deed: the cursor standing on its header, with the places of the list's columns.
    void count(const db::TableCursor &deed, const db::TableCursor::Field *columns);
};

// The colour of a row: a slip decides over the annulment.
enum class RowStyle { None, Annulled, SlipUnpaid, SlipPaid };
RowStyle rowStyle(const QString &PCabAnula, qint32 PCabBoleta, const Date &PCabBolFPago);
// The colour of a line of the list, from its cells (the value of a column).
RowStyle rowStyle(const std::function<Variant(int column)> &cell);
// A line as the list shows it: texts without trailing blanks, the agent in capitals.
ListedDeed asShown(ListedDeed deed);
inline RowStyle rowStyle(const ListedDeed &deed)
{
    return rowStyle(deed.PCabAnula, deed.PCabBoleta, deed.PCabBolFPago);
}

struct StyleColours
{
    QString fore; // the first part of the style set's name
    QString back; // the second part
    qint32 foreRgb = 0; // red in the low byte
    qint32 backRgb = 0;
};
StyleColours styleColours(RowStyle style);

// "2016/03-0": year, two month digits, sequence digit.
QString periodText(const Declaration &declaration);

} // namespace deedlist
