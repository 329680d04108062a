/*
 * Maps one nomenclator record to a 21-column grid row and back. columns() defines each column's
 * header, database column, two sizes and picture. values() builds a row in that same order, and
 * read() takes one apart. Both go through amounts(), which lists the twelve yearly rates and
 * amounts once, so the indexes from 8 through 19 are the same in both directions. columns(),
 * amounts() and the two constants must change together, or rows and headers fall out of step.
 */
#include "reference/nomenclator_grid.h"

#include "reference/reference_parts.h"

#include <array>

namespace nomenclator_grid {

namespace {

// 21 columns: eight leading columns (0 to 7), the twelve amounts (8 to 19) and OperaInmue at 20.
constexpr int ColumnCount = 21;
// Index 8 is OperaAlic, the first member amounts() returns.
constexpr int FirstAmount = 8; // the twelve rates and amounts from here

// The yearly rates and amounts in column order.
template <class Values> auto amounts(Values &v)
{
    // The template serves both directions: a const record gives const Currency pointers for
    // values(), and a mutable one gives writable pointers for read().
    return std::array { &v.OperaAlic, &v.OperaMinimo, &v.OperaImpFijo, &v.OperaAlic2015,
        &v.OperaMin2015, &v.OperaFijo2015, &v.OperaAlic2016, &v.OperaMin2016, &v.OperaFijo2016,
        &v.OperaAlic2017, &v.OperaMin2017, &v.OperaFijo2017 };
}

} // namespace

QList<PanelGrid::Column> columns()
{
    using reference_parts::column;
    using T = db::FieldType;
    return { { QStringLiteral("Código"), column("OperaNro", T::Integer), 6, 4, CodePicture },
        { QStringLiteral("Concepto"), column("OperaConcepto", T::Text, 40), 30, 40, QString() },
        { QStringLiteral("Descripción"), column("OperaDescrip", T::Text, 100), 30, 100, QString() },
        { QStringLiteral("Norma1"), column("OperaNorma1", T::Text, 50), 20, 50, QString() },
        { QStringLiteral("Norma2"), column("OperaNorma2", T::Text, 65), 20, 65, QString() },
        { QStringLiteral("Cálculo"), column("OperaCalculo", T::Text, 200), 30, 200, QString() },
        { QStringLiteral("Base Imp"), column("OperaBaseImp", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Tipo"), column("OperaTipo", T::Integer), 4, 1, DigitPicture },
        { QStringLiteral("Alic"), column("OperaAlic", T::Currency), 8, 6, RatePicture },
        { QStringLiteral("Mínimo"), column("OperaMinimo", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Imp Fijo"), column("OperaImpFijo", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Alic2015"), column("OperaAlic2015", T::Currency), 8, 6, RatePicture },
        { QStringLiteral("Min2015"), column("OperaMin2015", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Fijo2015"), column("OperaFijo2015", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Alic2016"), column("OperaAlic2016", T::Currency), 8, 6, RatePicture },
        { QStringLiteral("Min2016"), column("OperaMin2016", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Fijo2016"), column("OperaFijo2016", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Alic2017"), column("OperaAlic2017", T::Currency), 8, 6, RatePicture },
        { QStringLiteral("Min2017"), column("OperaMin2017", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Fijo2017"), column("OperaFijo2017", T::Currency), 8, 7, AmountPicture },
        { QStringLiteral("Inmueble"), column("OperaInmue", T::Integer), 8, 1, DigitPicture } };
}

QList<Variant> values(qint16 OperaNro, const PTRAENOMENCLA_MOD::OperaValues &v)
{
    // The integer fields are wrapped with Variant::integer; the text and currency members convert
    // as they are.
    QList<Variant> row { Variant::integer(OperaNro), v.OperaConcepto, v.OperaDescrip, v.OperaNorma1,
        v.OperaNorma2, v.OperaCalculo, v.OperaBaseImp, Variant::integer(v.OperaTipo) };
    // This appends columns 8 to 19 in the order amounts() lists them.
    for (const Currency *amount : amounts(v))
        row.append(*amount);
    row.append(Variant::integer(v.OperaInmue));
    return row;
}

void read(const QList<Variant> &values, qint16 &OperaNro, PTRAENOMENCLA_MOD::OperaValues &v)
{
    // Everything is reset first, so a short row leaves code 0 and empty values rather than what
    // the record held before.
    v = {};
    OperaNro = 0;
    // Only a short row is refused; a row with extra columns is read and the extras are ignored.
    if (values.size() < ColumnCount)
        return;
    OperaNro = qint16(values[0].toInt64());
    v.OperaConcepto = values[1].toText();
    v.OperaDescrip = values[2].toText();
    v.OperaNorma1 = values[3].toText();
    v.OperaNorma2 = values[4].toText();
    v.OperaCalculo = values[5].toText();
    v.OperaBaseImp = values[6].toCurrency();
    v.OperaTipo = qint16(values[7].toInt64());
    // k runs from 8 to 19 across the twelve amounts, ending just before OperaInmue at index 20.
    int k = FirstAmount;
    for (Currency *amount : amounts(v))
        *amount = values[k++].toCurrency();
    v.OperaInmue = qint16(values[20].toInt64());
}

} // namespace nomenclator_grid
