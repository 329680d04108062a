/*
 * Describes one agent's declaration list: the column specs, a row's conversion to and from grid
 * values, the read of the agent's DECLARA rows in IDECLARA order, the sum still to pay and the
 * lookup of one stored amount. readDeclarations builds each ListedDeclaration from the cursor,
 * computing Periodo from year, month and sequence, and hands it to a visitor. values() and
 * fromValues() keep the order of Columns, which a static_assert ties to FieldCount. AmountToPay
 * takes declarations one at a time and keeps only the highest sequence of each year and month.
 * presentationLinks returns one shared, function-local instance.
 */
#include "declarations/declaration_list.h"

#include "deeds/declaration_period.h"
#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"

#include <iterator>

namespace declaration_list {

namespace {

// The list's columns in the order of the row's fields; sizes in pixels.
constexpr const char *Money = "######0.00;-#####0.00";
// Integer formats of up to four and six digit positions.
constexpr const char *Four = "###0;-##0";
constexpr const char *Six = "#####0;-####0";
// Each entry's position is its index in values(); PresentedColumn 4 and PeriodColumn 5 point at
// "P" and "Periodo".
const GridColumnSpec Columns[] = {
    { "Agente", "MaeAgente", db::FieldType::Text, 10, 78, false, "", 10 },
    { "Año DDJJ", "DecAno", db::FieldType::Integer, 0, 66, false, Four, 4 },
    { "Mes DDJJ", "DecMes", db::FieldType::Integer, 0, 67, false, "#0;-0", 2 },
    { "Secuencia DDJJ", "DecSec", db::FieldType::Integer, 0, 104, false, "0", 1 },
    { "P", "Decpresentada", db::FieldType::Integer, 0, 25, true, "", 1 },
    { "Periodo", "Periodo", db::FieldType::Text, 9, 71, true, "", 9 },
    { "Total Percibido", "DecTotalPercibido", db::FieldType::Currency, 0, 96, true, Money, 10 },
    { "Pagos Anticipados", "DecPagosAdelan", db::FieldType::Currency, 0, 119, true, Money, 10 },
    { "Monto Pagado", "DecMontoPagado", db::FieldType::Currency, 0, 92, false, Money, 10 },
    { "Monto a Pagar", "DecMontoDepositar", db::FieldType::Currency, 0, 103, true, Money, 10 },
    { "Cant Escrituras", "DecCantEsc", db::FieldType::Long, 0, 96, true, Six, 6 },
    { "Cant Esc Desistidas", "DecCantEscAnu", db::FieldType::Integer, 0, 117, true, Four, 4 },
    { "Cons Emitidas", "DecConsEmitidas", db::FieldType::Integer, 0, 89, true, Four, 4 },
    { "Cons Anuladas", "DecConsAnuladas", db::FieldType::Integer, 0, 94, false, Four, 4 },
    { "Cant Pagos Adelantados", "DecCantPagosAdelan", db::FieldType::Integer, 0, 149, true, Four,
        4 },
    { "Esc Nro Primer", "DecEscNroP", db::FieldType::Long, 0, 94, true, Six, 6 },
    { "Esc Nro Ultimo", "DecEscNroU", db::FieldType::Long, 0, 94, true, Six, 6 },
    { "Nro Cons Primer", "DecNroConsP", db::FieldType::Long, 0, 101, true, Six, 6 },
    { "Nro Cons Ultimo", "DecNroConsU", db::FieldType::Long, 0, 101, true, Six, 6 },
};
// Adding a column without a matching field, or the reverse, fails to compile.
static_assert(std::size(Columns) == ListedDeclaration::FieldCount);

} // namespace

std::span<const GridColumnSpec> columns()
{
    return Columns;
}

// The 16-bit fields are wrapped with Variant::integer and the 32-bit ones with longValue, matching
// the Integer and Long column types.
QList<Variant> ListedDeclaration::values() const
{
    return { MaeAgente, Variant::integer(DecAno), Variant::integer(DecMes),
        Variant::integer(DecSec), Variant::integer(DecPresentada), Periodo, DecTotalPercibido,
        DecPagosAdelan, DecMontoPagado, DecMontoDepositar, Variant::longValue(DecCantEsc),
        Variant::integer(DecCantEscAnu), Variant::integer(DecConsEmitidas),
        Variant::integer(DecConsAnuladas), Variant::integer(DecCantPagosAdelan),
        Variant::longValue(DecEscNroP), Variant::longValue(DecEscNroU),
        Variant::longValue(DecNroConsP), Variant::longValue(DecNroConsU) };
}

// Fewer than 19 values return a default row of zeros and empty texts; a null number reads as 0 and
// a null amount as an empty Currency.
ListedDeclaration ListedDeclaration::fromValues(const QList<Variant> &v)
{
    ListedDeclaration r;
    if (v.size() < FieldCount)
        return r;
    const auto i16 = [&v](int c) { return qint16(v[c].isNull() ? 0 : v[c].toInt64()); };
    const auto i32 = [&v](int c) { return qint32(v[c].isNull() ? 0 : v[c].toInt64()); };
    const auto money = [&v](int c) { return v[c].isNull() ? Currency() : v[c].toCurrency(); };
    r.MaeAgente = v[0].toText();
    r.DecAno = i16(1);
    r.DecMes = i16(2);
    r.DecSec = i16(3);
    r.DecPresentada = i16(4);
    r.Periodo = v[5].toText();
    r.DecTotalPercibido = money(6);
    r.DecPagosAdelan = money(7);
    r.DecMontoPagado = money(8);
    r.DecMontoDepositar = money(9);
    r.DecCantEsc = i32(10);
    r.DecCantEscAnu = i16(11);
    r.DecConsEmitidas = i16(12);
    r.DecConsAnuladas = i16(13);
    r.DecCantPagosAdelan = i16(14);
    r.DecEscNroP = i32(15);
    r.DecEscNroU = i32(16);
    r.DecNroConsP = i32(17);
    r.DecNroConsU = i32(18);
    return r;
}

bool readDeclarations(db::Database &database, const QString &MaeAgente,
    const DeclarationVisitor &visit, db::DbError *error)
{
    // Both sides of the comparison are trimmed on the right, so trailing blanks in the stored key
    // do not end the walk.
    const QString agent = trimRight(MaeAgente);
    db::TableCursor declara(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!declara.open(error))
        return false;
    // The seek lands on the first key not below the agent, and the loop stops at the first row of
    // another agent; for example, after agent A1's rows, the first A2 row ends it.
    declara.seek(db::TableCursor::Seek::GreaterOrEqual, { agent });
    for (; !declara.eof() && trimRight(declara.text(QStringLiteral("MaeAgente"))) == agent;
         declara.moveNext()) {
        ListedDeclaration r;
        r.MaeAgente = declara.text(QStringLiteral("MaeAgente"));
        r.DecAno = qint16(declara.number(QStringLiteral("DecAno")));
        r.DecMes = qint16(declara.number(QStringLiteral("DecMes")));
        r.DecSec = qint16(declara.number(QStringLiteral("DecSec")));
        r.DecPresentada = qint16(declara.number(QStringLiteral("DecPresentada")));
        // Periodo is not stored in DECLARA; it is computed from year, month and sequence.
        r.Periodo = declaration_period::periodText(r.DecAno, r.DecMes, r.DecSec);
        r.DecTotalPercibido = declara.currency(QStringLiteral("DecTotalPercibido"));
        r.DecPagosAdelan = declara.currency(QStringLiteral("DecPagosAdelan"));
        r.DecMontoPagado = declara.currency(QStringLiteral("DecMontoPagado"));
        r.DecMontoDepositar = declara.currency(QStringLiteral("DecMontoDepositar"));
        r.DecCantEsc = qint32(declara.number(QStringLiteral("DecCantEsc")));
        r.DecCantEscAnu = qint16(declara.number(QStringLiteral("DecCantEscAnu")));
        r.DecConsEmitidas = qint16(declara.number(QStringLiteral("DecConsEmitidas")));
        r.DecConsAnuladas = qint16(declara.number(QStringLiteral("DecConsAnuladas")));
        r.DecCantPagosAdelan = qint16(declara.number(QStringLiteral("DecCantPagosAdelan")));
        r.DecEscNroP = qint32(declara.number(QStringLiteral("DecEscNroP")));
        r.DecEscNroU = qint32(declara.number(QStringLiteral("DecEscNroU")));
        r.DecNroConsP = qint32(declara.number(QStringLiteral("DecNroConsP")));
        r.DecNroConsU = qint32(declara.number(QStringLiteral("DecNroConsU")));
        // A false from the visitor ends the walk, but the read check and the release of locks
        // below still run.
        if (!visit(r))
            break;
    }
    const bool read = deed_store::readOk(declara, error);
    database.freeLocks();
    return read;
}

// Keyed by year and month; an entry already holding a higher sequence wins, while an equal or
// lower one is replaced. For example, May seq 0 unpresented 100, then May seq 1 presented 80,
// leaves seq 1 and adds nothing to the total; in the reverse order, seq 0 is ignored.
void AmountToPay::add(const ListedDeclaration &d)
{
    const QPair<qint16, qint16> month { d.DecAno, d.DecMes };
    const auto known = m_months.constFind(month);
    if (known != m_months.constEnd() && known->DecSec > d.DecSec)
        return;
    // A declaration counts as presented only when DecPresentada is exactly 1.
    m_months.insert(month, { d.DecSec, d.DecPresentada == 1, d.DecMontoDepositar });
}

// With no declarations, or all months presented, the sum stays an empty Currency.
Currency AmountToPay::total() const
{
    Currency sum;
    for (const Latest &latest : m_months)
        if (!latest.presented)
            sum = sum + latest.amount;
    return sum;
}

bool storedAmount(const declaration_store::DeclarationKey &key, Currency *amount)
{
    db::Database *data = AppDb();
    if (!data)
        return false;
    db::TableCursor declara(*data, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    db::DbError error;
    if (!declara.open(&error)) {
        deed_store::showError(error);
        return false;
    }
    // An exact seek on the key's index values; amount is written only when the row is found.
    bool found = declara.seek(db::TableCursor::Seek::Equal, key.indexValues());
    if (found)
        *amount = declara.currency(QStringLiteral("DecMontoDepositar"));
    // A read error is shown and turns the result false even after a successful seek.
    if (!deed_store::readOk(declara, &error)) {
        deed_store::showError(error);
        found = false;
    }
    data->freeLocks();
    return found;
}

} // namespace declaration_list

namespace declarations {

// Created on first call, with initialisation thread-safe under C++11; both functions stay empty
// until the presentation subsystem assigns them.
PresentationLinks &presentationLinks()
{
    static PresentationLinks links;
    return links;
}

} // namespace declarations
