// The deeds of one monthly declaration as the deed list shows them: the row of each deed header
// and the list's columns, the totals counted while they are read, the colour a row takes from
// its annulment and its advance-payment slip, and the header values of the list (agent, period
// text, due date).
#pragma once

#include "frame/grid_column.h"
#include "platform/db/database.h"
#include "platform/db/table_cursor.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "platform/values/variant.h"
#include "runtime/grids/grid_rows.h"

#include <QList>
#include <QString>
#include <functional>
#include <span>

class PanelGrid;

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

// Paints a line of the list in its style's colours; "Sec" and the hidden columns keep the
// grid's own. Without a style, the line's own from its cells (a line not in the list: nothing).
void paintRow(PanelGrid &list, int row, RowStyle style);
void paintRow(PanelGrid &list, int row);

// "2016/03-0": year, two month digits, sequence digit.
QString periodText(const Declaration &declaration);

// Reads the declaration's deeds in protocol, number, year, bis and sequence order and hands each
// to the visitor: the cursor standing on its header and the places of the list's columns in it
// (ListedDeed::FieldCount of them, in the list's order). The visitor may stop the walk by
// returning false. False with the error when a read failed.
using DeedVisitor
    = std::function<bool(const db::TableCursor &deed, const db::TableCursor::Field *columns)>;
bool readDeeds(db::Database &database, const Declaration &declaration, const DeedVisitor &visit,
    db::DbError *error);

// The declaration's due date; the empty date when it has no row.
bool readDueDate(
    db::Database &database, const Declaration &declaration, Date *dueDate, db::DbError *error);

// The declaration's agent as the agents' table holds it: its key and name; both empty when it
// has no row.
bool readAgent(db::Database &database, const Declaration &declaration, QString *key, QString *name,
    db::DbError *error);

// On the program's database, each deed of the declaration counted in totals and handed to add
// with the places of the list's columns; add returning false stops. False when the deeds could
// not be read (the error was shown).
using RowAdder
    = std::function<bool(const db::TableCursor &deed, const GridRows::FromCursor *columns)>;
bool load(const Declaration &declaration, DeedTotals &totals, const RowAdder &add);

// What the list shows above its deeds, read on the program's database: the agent (key and name,
// both empty when it has no row) and the due date. A read that fails is shown and leaves its
// part empty.
struct Heading
{
    QString agentKey;
    QString agentName;
    Date dueDate = EmptyDate;
};
Heading readHeading(const Declaration &declaration);

} // namespace deedlist
