/*
 * Builds the rows of the deed operations grid. columns() fixes the 39-column layout. load() reads
 * the deed's PERCABE header for its declaration, then reads every PERDETA line matching the deed
 * key and turns each into one value per column. It sorts those rows by line number and hands them
 * to the caller's add callback, counting them into Totals as it goes. dressGrid and paintRow act
 * on the PanelGrid that shows those rows: the subject column goes through subjectText, and
 * not-perceived lines are painted.
 */
#include "deeds/deed_lines.h"

#include "deeds/deed_store.h"
#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/fields/qv_axfun_forms.h"
#include "runtime/grids/work_table_model.h"

#include <algorithm>

namespace deed_lines {

namespace {

using T = db::FieldType;

// Display pictures shared by several columns below; Amount10 goes with the currency columns of
// length 10 and Amount11 with those of length 11.
const QString Amount10 = QStringLiteral("######0.00;-#####0.00");
const QString Amount11 = QStringLiteral("#######0.00;-######0.00");
const QString Year = QStringLiteral("###0;-##0");
const QString Six = QStringLiteral("#####0;-####0");
const QString Digit = QStringLiteral("0");
const QString DatePicture = QStringLiteral("dd/mm/yyyy");

// The header's declaration of the deed: 0 when it has no header.
struct Declaration
{
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
};

// Looks the header up by the deed's index values; when none matches, out keeps its zeros and
// readOk still decides the result, so a missing header is not a failure. False only when opening
// the table fails or readOk reports one.
bool readDeclaration(
    db::Database &database, const operations::DeedKey &deed, Declaration *out, db::DbError *error)
{
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!header.open(error))
        return false;
    if (record_access::find(header, deed.indexValues())) {
        out->DecAno = qint16(header.number(QStringLiteral("DecAno")));
        out->DecMes = qint16(header.number(QStringLiteral("DecMes")));
        out->DecSec = qint16(header.number(QStringLiteral("DecSec")));
    }
    return deed_store::readOk(header, error);
}

// Reads column c's field from the current line by its declared type: Long is narrowed to 32 bits,
// and Integer and any other type fall to the default branch, narrowed to 16 bits.
Variant fieldValue(const db::TableCursor &line, const deed_frame::GridColumn &c)
{
    const QString &name = c.field;
    switch (c.type) {
    case T::Text:
        return line.text(name);
    case T::Currency:
        return line.currency(name);
    case T::Date:
        return line.date(name);
    case T::Long:
        return Variant::longValue(qint32(line.number(name)));
    default:
        // The subject keeps a Null, which its cell shows as "0".
        if (name == QLatin1String("PDetSujeto") && line.value(name).isNull())
            return Variant::null();
        return Variant::integer(qint16(line.number(name)));
    }
}

} // namespace

// Built once on first call. Its order defines every column number in the header's enum and in
// notPerceivedColumns, so inserting or moving an entry shifts them all.
const QList<deed_frame::GridColumn> &columns()
{
    static const QList<deed_frame::GridColumn> all {
        { QStringLiteral("Agente"), QStringLiteral("MaeAgente"), T::Text, 78, 10, QString(),
            false },
        { QStringLiteral("Año DDJJ"), QStringLiteral("DecAno"), T::Integer, 66, 4, Year, false },
        { QStringLiteral("Mes DDJJ"), QStringLiteral("DecMes"), T::Integer, 67, 2,
            QStringLiteral("#0;-0"), false },
        { QStringLiteral("Secuencia DDJJ"), QStringLiteral("DecSec"), T::Integer, 104, 1, Digit,
            false },
        { QStringLiteral("Año Escritura"), QStringLiteral("PCabEsAno"), T::Integer, 86, 4, Year,
            false },
        { QStringLiteral("Bis"), QStringLiteral("PCabEsBis"), T::Integer, 29, 3,
            QStringLiteral("##0;-#0"), false },
        { QStringLiteral("Nro Escritura"), QStringLiteral("PCabEsNro"), T::Long, 84, 6, Six,
            false },
        { QStringLiteral("Protocolo"), QStringLiteral("PCabEsPro"), T::Text, 64, 1, QString(),
            false },
        { QStringLiteral("Nro"), QStringLiteral("PDetNro"), T::Long, 62, 6, Six, false },
        { QStringLiteral("Cód"), QStringLiteral("PDetOperaNro"), T::Integer, 40, 4, Year, true },
        { QStringLiteral("Descripción"), QStringLiteral("PDetOperaDesc"), T::Text, 708, 100,
            QString(), true },
        { QStringLiteral("Imp Sellado"), QStringLiteral("PDetImpSel"), T::Currency, 80, 10,
            Amount10, true },
        { QStringLiteral("Fecha Inst"), QStringLiteral("PDetFecInst"), T::Date, 78, 10, DatePicture,
            true },
        { QStringLiteral("Base Imp"), QStringLiteral("PDetBImp"), T::Currency, 88, 11, Amount11,
            true },
        { QStringLiteral("Alic"), QStringLiteral("PDetAlic"), T::Currency, 43, 5,
            QStringLiteral("0.000;-.000"), true },
        { QStringLiteral("Imp Calc"), QStringLiteral("PDetImpCalc"), T::Currency, 80, 10, Amount10,
            true },
        { QStringLiteral("Fecha Resol"), QStringLiteral("PDetFecRes"), T::Date, 81, 10, DatePicture,
            false },
        { QStringLiteral("Fecha Venc"), QStringLiteral("PDetFecVen"), T::Date, 78, 10, DatePicture,
            false },
        { QStringLiteral("Cant Año"), QStringLiteral("PDetCantAno"), T::Integer, 62, 3,
            QStringLiteral("##0;-#0"), false },
        { QStringLiteral("Liq Año"), QStringLiteral("PDetLiqAno"), T::Integer, 53, 4, Year, false },
        { QStringLiteral("Liq Nro"), QStringLiteral("PDetLiqNro"), T::Long, 51, 6, Six, false },
        { QStringLiteral("Mas De"), QStringLiteral("PDetMasDe"), T::Integer, 53, 1, Digit, false },
        { QStringLiteral("No Percibe"), QStringLiteral("PDetNoPerc"), T::Integer, 73, 1, Digit,
            false },
        { QStringLiteral("Obs"), QStringLiteral("PDetObs"), T::Text, 568, 80, QString(), false },
        { QStringLiteral("Percibe"), QStringLiteral("PDetPercibe"), T::Text, 53, 1, QString(),
            true },
        { QStringLiteral("Per Desde"), QStringLiteral("PDetPerDes"), T::Integer, 69, 4, Year,
            false },
        { QStringLiteral("Anula"), QStringLiteral("PDetAnula"), T::Integer, 42, 1, Digit, true },
        { QStringLiteral("Imp Deuda"), QStringLiteral("PDetImpDeu"), T::Currency, 78, 10, Amount10,
            false },
        { QStringLiteral("Per Hasta"), QStringLiteral("PDetPerHas"), T::Integer, 66, 4, Year,
            false },
        { QStringLiteral("Plan Año"), QStringLiteral("PDetPlanAno"), T::Integer, 61, 4, Year,
            false },
        { QStringLiteral("Plan Nro"), QStringLiteral("PDetPlanNro"), T::Long, 59, 6, Six, false },
        { QStringLiteral("Porc Exento"), QStringLiteral("PDetPorExe"), T::Currency, 79, 6,
            QStringLiteral("##0.00;-#0.00"), false },
        { QStringLiteral("Provincial"), QStringLiteral("PDetProvin"), T::Text, 66, 2, QString(),
            false },
        { QStringLiteral("Resol Nro"), QStringLiteral("PDetResNro"), T::Long, 66, 6, Six, false },
        { QStringLiteral("Resol Año"), QStringLiteral("PDetResAno"), T::Integer, 68, 4, Year,
            false },
        { QStringLiteral("Valor Fiscal"), QStringLiteral("PDetValFis"), T::Currency, 78, 11,
            Amount11, false },
        { QStringLiteral("Sujeto"), QStringLiteral("PDetSujeto"), T::Integer, 46, 1, QString(),
            false },
        { QStringLiteral("Tipo Exe"), QStringLiteral("PDetTipExe"), T::Integer, 60, 1, Digit,
            false },
        { QStringLiteral("Tipo"), QStringLiteral("PDetTipo"), T::Integer, 35, 1, Digit, false },
    };
    return all;
}

const QList<int> &notPerceivedColumns()
{
    // Exactly the nine columns flagged true in columns(): 9 PDetOperaNro through 15 PDetImpCalc,
    // 24 PDetPercibe and 26 PDetAnula.
    static const QList<int> cols { 9, 10, 11, 12, 13, 14, 15, 24, 26 };
    return cols;
}

QString subjectText(const Variant &key)
{
    if (key.isNull())
        return QStringLiteral("0");
    for (const deed_frame::ListItem &item : deed_frame::subjectItems())
        if (item.key.toInt64() == key.toInt64())
            return item.caption;
    // A key with no matching item shows as a blank cell, not as its number.
    return QString();
}

qint32 lineNumber(const QList<Variant> &row)
{
    // A row shorter than nine values, such as the empty row of a grid without a current line,
    // gives 0; a full 39-value row with 17 in column 8 gives 17.
    return row.size() > LineCol ? qint32(row[LineCol].toInt64()) : 0;
}

void dressGrid(PanelGrid &lines)
{
    lines.model()->setColumnFormatter(SubjectCol, [](const Variant &v) { return subjectText(v); });
    lines.fitColumns(DescriptionCol);
}

void paintRow(PanelGrid &lines, int row)
{
    // Only the exact text "N" paints; any other value leaves the row's colours as they are.
    if (lines.value(row, PerceivedCol).toText() != QLatin1String("N"))
        return;
    for (int c : notPerceivedColumns())
        QV_AXFUN::SetCellColors(
            lines.grid(), c, QStringLiteral("WHT0"), QStringLiteral("BLU"), White, Navy, row);
}

bool load(const operations::DeedKey &deed, Totals &totals,
    const std::function<bool(const QList<Variant> &)> &add)
{
    // Without a database nothing is read, no error is shown and totals stay untouched.
    db::Database *database = AppDb();
    if (!database)
        return false;
    db::DbError error;
    Declaration declaration;
    QList<QList<Variant>> rows;
    // The header is read first so that every line can carry its declaration; if that read fails,
    // the lines are never opened.
    bool ok = readDeclaration(*database, deed, &declaration, &error);
    if (ok) {
        db::TableCursor lines(
            *database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
        ok = lines.open(&error);
        if (ok) {
            record_access::forEachMatching(lines, deed.indexValues(), [&](db::TableCursor &l) {
                QList<Variant> row;
                for (const deed_frame::GridColumn &c : columns())
                    row << fieldValue(l, c);
                // The header's declaration replaces whatever the line gave for columns 1 to 3, so
                // all lines of a deed show one declaration.
                row[1] = Variant::integer(declaration.DecAno);
                row[2] = Variant::integer(declaration.DecMes);
                row[3] = Variant::integer(declaration.DecSec);
                rows << row;
                return true;
            });
            ok = deed_store::readOk(lines, &error);
        }
    }
    // Locks are released on every path, before any error dialog appears.
    database->freeLocks();
    if (!ok) {
        deed_store::showError(error);
        return false;
    }
    // Stable, so lines with equal PDetNro keep their read order; lines read as 3, 1, 3 come out as
    // 1, 3, 3.
    std::stable_sort(
        rows.begin(), rows.end(), [](const QList<Variant> &a, const QList<Variant> &b) {
            return a[LineCol].toInt64() < b[LineCol].toInt64();
        });
    // Totals are added to, never reset, here. Each row is counted before add sees it, so a row
    // that add refuses is still in the totals.
    for (const QList<Variant> &row : std::as_const(rows)) {
        ++totals.Xcant;
        // Only lines whose PDetPercibe is "S" once trailing spaces are cut add their stamp tax.
        // For 100.00 "S", 50.00 "N" and 25.00 "S " the result is Xcant 3 and Xtotal 125.00.
        if (trimRight(row[PerceivedCol].toText()) == QLatin1String("S"))
            totals.Xtotal = totals.Xtotal + row[StampTaxCol].toCurrency();
        // One line with a base above the default Currency is enough; this only ever sets
        // NameRequired, never clears it.
        if (row[BaseCol].toCurrency() > Currency())
            totals.NameRequired = 1;
        if (!add(row))
            break;
    }
    // A total beyond the range is told, and the deed cannot be saved with it.
    if (totals.Xtotal.isOverflow())
        messages::warning(QStringLiteral("El Total Sellado excede el rango de los importes: "
                                         "la escritura no se puede grabar así."));
    // True even after an overflow warning or an early stop by add.
    return true;
}

} // namespace deed_lines
