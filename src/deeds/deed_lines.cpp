#include "deeds/deed_lines.h"

#include "deeds/deed_store.h"
#include "platform/values/text.h"
#include "runtime/app_database.h"
#include "runtime/record_access.h"

#include <algorithm>

namespace deed_lines {

namespace {

using T = db::FieldType;

const char *const Amount10 = "######0.00;-#####0.00";
const char *const Amount11 = "#######0.00;-######0.00";
const char *const Year = "###0;-##0";
const char *const Six = "#####0;-####0";
const char *const Digit = "0";
const char *const DatePicture = "dd/mm/yyyy";

// The header's declaration of the deed: 0 when it has no header.
struct Declaration
{
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
};

bool readDeclaration(db::Database &database, const operations::DeedKey &deed, Declaration *out,
    db::DbError *error)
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

Variant fieldValue(const db::TableCursor &line, const Column &c)
{
    const QString name = QString::fromLatin1(c.field);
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
        if (qstrcmp(c.field, "PDetSujeto") == 0 && line.value(name).isNull())
            return Variant::null();
        return Variant::integer(qint16(line.number(name)));
    }
}

} // namespace

const QList<Column> &columns()
{
    static const QList<Column> all {
        { "Agente", "MaeAgente", T::Text, 10, 0, false, 78, "" },
        { "Año DDJJ", "DecAno", T::Integer, 4, 0, false, 66, Year },
        { "Mes DDJJ", "DecMes", T::Integer, 2, 0, false, 67, "#0;-0" },
        { "Secuencia DDJJ", "DecSec", T::Integer, 1, 0, false, 104, Digit },
        { "Año Escritura", "PCabEsAno", T::Integer, 4, 0, false, 86, Year },
        { "Bis", "PCabEsBis", T::Integer, 3, 0, false, 29, "##0;-#0" },
        { "Nro Escritura", "PCabEsNro", T::Long, 6, 0, false, 84, Six },
        { "Protocolo", "PCabEsPro", T::Text, 1, 0, false, 64, "" },
        { "Nro", "PDetNro", T::Long, 6, 0, false, 62, Six },
        { "Cód", "PDetOperaNro", T::Integer, 4, 0, true, 37, Year },
        { "Descripción", "PDetOperaDesc", T::Text, 100, 0, true, 708, "" },
        { "Imp Sellado", "PDetImpSel", T::Currency, 10, 2, true, 78, Amount10 },
        { "Fecha Inst", "PDetFecInst", T::Date, 10, 0, true, 78, DatePicture },
        { "Base Imp", "PDetBImp", T::Currency, 11, 2, true, 78, Amount11 },
        { "Alic", "PDetAlic", T::Currency, 5, 3, true, 43, "0.000;-.000" },
        { "Imp Calc", "PDetImpCalc", T::Currency, 10, 2, true, 78, Amount10 },
        { "Fecha Resol", "PDetFecRes", T::Date, 10, 0, false, 81, DatePicture },
        { "Fecha Venc", "PDetFecVen", T::Date, 10, 0, false, 78, DatePicture },
        { "Cant Año", "PDetCantAno", T::Integer, 3, 0, false, 62, "##0;-#0" },
        { "Liq Año", "PDetLiqAno", T::Integer, 4, 0, false, 53, Year },
        { "Liq Nro", "PDetLiqNro", T::Long, 6, 0, false, 51, Six },
        { "Mas De", "PDetMasDe", T::Integer, 1, 0, false, 53, Digit },
        { "No Percibe", "PDetNoPerc", T::Integer, 1, 0, false, 73, Digit },
        { "Obs", "PDetObs", T::Text, 80, 0, false, 568, "" },
        { "Percibe", "PDetPercibe", T::Text, 1, 0, true, 53, "" },
        { "Per Desde", "PDetPerDes", T::Integer, 4, 0, false, 69, Year },
        { "Anula", "PDetAnula", T::Integer, 1, 0, true, 42, Digit },
        { "Imp Deuda", "PDetImpDeu", T::Currency, 10, 2, false, 78, Amount10 },
        { "Per Hasta", "PDetPerHas", T::Integer, 4, 0, false, 66, Year },
        { "Plan Año", "PDetPlanAno", T::Integer, 4, 0, false, 61, Year },
        { "Plan Nro", "PDetPlanNro", T::Long, 6, 0, false, 59, Six },
        { "Porc Exento", "PDetPorExe", T::Currency, 6, 2, false, 79, "##0.00;-#0.00" },
        { "Provincial", "PDetProvin", T::Text, 2, 0, false, 66, "" },
        { "Resol Nro", "PDetResNro", T::Long, 6, 0, false, 66, Six },
        { "Resol Año", "PDetResAno", T::Integer, 4, 0, false, 68, Year },
        { "Valor Fiscal", "PDetValFis", T::Currency, 11, 2, false, 78, Amount11 },
        { "Sujeto", "PDetSujeto", T::Integer, 1, 0, false, 46, "" },
        { "Tipo Exe", "PDetTipExe", T::Integer, 1, 0, false, 60, Digit },
        { "Tipo", "PDetTipo", T::Integer, 1, 0, false, 35, Digit },
    };
    return all;
}

const QList<int> &notPerceivedColumns()
{
    static const QList<int> cols { 9, 10, 11, 12, 13, 14, 15, 24, 26 };
    return cols;
}

const QList<QPair<qint16, QString>> &subjects()
{
    static const QList<QPair<qint16, QString>> all { { 1, QStringLiteral("Alcanzado") },
        { 2, QStringLiteral("Exento Comprador") }, { 3, QStringLiteral("Exento Vendedor") },
        { 4, QStringLiteral("Exento Ambos") } };
    return all;
}

QString subjectText(const Variant &key)
{
    if (key.isNull())
        return QStringLiteral("0");
    for (const auto &[k, caption] : subjects())
        if (k == key.toInt64())
            return caption;
    return QString();
}

bool load(const operations::DeedKey &deed, Totals &totals,
    const std::function<bool(const QList<Variant> &)> &add)
{
    db::Database *database = AppDb();
    if (!database)
        return false;
    db::DbError error;
    Declaration declaration;
    QList<QList<Variant>> rows;
    bool ok = readDeclaration(*database, deed, &declaration, &error);
    if (ok) {
        db::TableCursor lines(
            *database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
        ok = lines.open(&error);
        if (ok) {
            record_access::forEachMatching(lines, deed.indexValues(), [&](db::TableCursor &l) {
                QList<Variant> row;
                for (const Column &c : columns())
                    row << fieldValue(l, c);
                row[1] = Variant::integer(declaration.DecAno);
                row[2] = Variant::integer(declaration.DecMes);
                row[3] = Variant::integer(declaration.DecSec);
                rows << row;
                return true;
            });
            ok = deed_store::readOk(lines, &error);
        }
    }
    database->freeLocks();
    if (!ok) {
        deed_store::showError(error);
        return false;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QList<Variant> &a, const QList<Variant> &b) {
        return a[LineCol].toInt64() < b[LineCol].toInt64();
    });
    for (const QList<Variant> &row : std::as_const(rows)) {
        ++totals.Xcant;
        if (trimRight(row[PerceivedCol].toText()) == QLatin1String("S"))
            totals.Xtotal = totals.Xtotal + row[StampTaxCol].toCurrency();
        if (row[BaseCol].toCurrency() > Currency())
            totals.NameRequired = 1;
        if (!add(row))
            break;
    }
    return true;
}

} // namespace deed_lines
