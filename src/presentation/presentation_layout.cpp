/*
 * Formats the lines of the presentation file. Each record type from 2 to 11 is a table of field
 * specs: a name, a notation, a width, and whether the value is read from the second row.
 * LineBuilder joins a record's formatted values from one or two RowValues with '|'. Numbers go
 * through an integer path when they fit and otherwise through NumToText. Every text is checked
 * against '|', CR, LF and Windows-1252, and the first text that fails stops the work with a
 * BadText naming the line type and the field. headerLine, agentLines, declarationLine and
 * deedLines build the lines in file order, while the column positions are cached per thread for
 * each row shape.
 */
#include "presentation/presentation_layout.h"

#include "platform/values/text.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>
#include <map>

namespace presentation_layout {

namespace {

// A field's value times a power of ten, exact while it fits the fixed-point type. Beyond that
// the number is far wider than any field, so the few significant characters the overflow rule
// keeps come as well from a double.
Variant scaled(Currency value, int factor)
{
    // If raw times factor would overflow int64, the result is a double instead of an exact
    // Currency.
    const int64_t raw = value.raw();
    if (raw > std::numeric_limits<int64_t>::max() / factor
        || raw < std::numeric_limits<int64_t>::min() / factor)
        return Variant(double(raw) / double(Currency::Scale) * factor);
    return Variant(Currency::fromRaw(raw * factor));
}

// Rounds toward negative infinity where C++ division truncates: floorDiv(-7, 2) is -4, not -3.
// This keeps rounding half up consistent for negative amounts.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The common case without the runtime's decimal arithmetic: a value whose whole part and
// rounded whole number both fit the width is that number right-justified. Anything else takes
// the runtime's number text, whose overflow rule the format follows.
std::optional<QString> fitting(qint64 whole, qint64 rounded, int width)
{
    // Both the whole part and the rounded value must fit the width. With width 4, a whole part of
    // 9999 that rounds to 10000 yields five characters and falls back to NumToText.
    if (QString::number(whole).size() > width)
        return std::nullopt;
    QString text = QString::number(rounded);
    if (text.size() > width)
        return std::nullopt;
    return text.rightJustified(width, QLatin1Char(' '));
}

// The amount times 10^power (power up to 4) rounded half up, and its whole part.
std::optional<QString> fittingTimes(Currency amount, int power, int width)
{
    // The divisor is 10^(4-power), so raw is read as the amount in ten-thousandths. For cents,
    // 12.3456 gives raw 123456 and divisor 100; the whole part is 1234 and the rounded value is
    // floorDiv(123506, 100) = 1235.
    qint64 divisor = 1;
    for (int i = power; i < 4; ++i)
        divisor *= 10;
    const qint64 raw = amount.raw();
    // This guard keeps raw + divisor / 2 from overflowing.
    if (raw > std::numeric_limits<qint64>::max() - divisor)
        return std::nullopt;
    return fitting(floorDiv(raw, divisor), floorDiv(raw + divisor / 2, divisor), width);
}

enum class Notation {
    Whole, // N(w)
    WholeNotBelowZero, // N(w) of the value, 0 when it is not above 0
    Cents, // C(w)
    Rate, // R(w)
    Date, // D
    Text, // T
    Trimmed, // T*: without its leading and trailing blanks
};

// A width of 0 is used for the notations that take no width: Text, Trimmed and Date.
struct FieldSpec
{
    const char *field;
    Notation notation;
    int width = 0;
    bool fromSecond = false; // read from the record's second row
};

using N = Notation;

// The head fields come first, then the rest, and this order is the column order of the line. The
// names are converted to QString once, for lookups and error reports.
struct Record
{
    Record(qint16 t, std::initializer_list<FieldSpec> head, std::initializer_list<FieldSpec> rest)
        : type(t)
    {
        fields.insert(fields.end(), head);
        fields.insert(fields.end(), rest);
        for (const FieldSpec &f : fields)
            names.push_back(QString::fromLatin1(f.field));
    }

    qint16 type;
    std::vector<FieldSpec> fields;
    std::vector<QString> names;
};

// The deed's key from its header, the second row of types 8 and 9.
const std::initializer_list<FieldSpec> DeedKey
    = { { "PCabEsPro", N::Text, 0, true }, { "PCabEsNro", N::Whole, 6, true },
          { "PCabEsAno", N::Whole, 4, true }, { "PCabEsBis", N::Whole, 3, true } };

// The table is indexed by type - 2, so only types 2 to 11 are valid, and the entries must stay in
// type order.
const Record &record(int type)
{
    static const Record records[] = {
        { 2, {},
            { { "MaeNombre", N::Text }, { "MaeCuit", N::Whole, 11 }, { "MaeTit_ads", N::Text },
                { "MaeNroReg", N::Whole, 3 }, { "MaeDia", N::Whole, 2 }, { "MaeFecIni", N::Date },
                { "MaeLet", N::Text }, { "MaeRec", N::Whole, 1 }, { "MaeReg", N::Whole, 6 } } },
        // Flat and office come before the floor here.
        { 3, {},
            { { "LocCod", N::Whole, 2 }, { "MaeCalle", N::Text }, { "MaePuerta", N::Whole, 5 },
                { "MaeDpto", N::Text }, { "MaeOfic", N::Text }, { "MaePiso", N::Text },
                { "MaeTipo", N::Text }, { "MaeTAgente", N::Text }, { "MaeTCuit", N::Whole, 11 },
                { "MaeTNom", N::Text } } },
        { 4, {}, { { "MaeTel", N::Text }, { "MaeMail", N::Text } } },
        { 5, {},
            { { "DecCantEsc", N::Whole, 6 }, { "DecCantEscAnu", N::Whole, 4 },
                { "DecEscNroP", N::Whole, 6 }, { "DecEscNroU", N::Whole, 6 },
                { "DecConsEmitidas", N::Whole, 4 }, { "DecConsAnuladas", N::Whole, 4 },
                { "DecNroConsP", N::Whole, 6 }, { "DecNroConsU", N::WholeNotBelowZero, 6 },
                { "DecCantPagosAdelan", N::Whole, 4 }, { "DecPagosAdelan", N::Cents, 10 },
                { "DecFecVenc", N::Date }, { "DecTotalPercibido", N::Cents, 10 },
                { "DecMontoDepositar", N::Cents, 10 } } },
        { 6, {},
            { { "PCabEsPro", N::Text }, { "PCabEsNro", N::Whole, 6 }, { "PCabEsAno", N::Whole, 4 },
                { "PCabEsBis", N::Whole, 3 }, { "PCabFecha", N::Date },
                { "PCabTotalSel", N::Cents, 10 }, { "PCabCantOper", N::Whole, 4 },
                { "PCabAnula", N::Text }, { "PCabFecGraba", N::Date },
                { "PCabImpreso", N::Whole, 1 }, { "PCabBoleta", N::Whole, 6 },
                { "PCabBolFPago", N::Date }, { "PCabBolNLiq", N::Whole, 6 },
                { "PCabBolALiq", N::Whole, 4 }, { "PCabNroCons", N::Whole, 6 },
                { "PCabAnoCons", N::Whole, 4 }, { "PCabPadNro", N::Whole, 4 } } },
        // The taxpayer's PADRON row, then its LOCALIDAD row; the floor before the flat here.
        { 7, {},
            { { "PadronNro", N::Whole, 4 }, { "PadronNomCont", N::Text },
                { "PadronTipo", N::Whole, 1 }, { "PadronCuitCont", N::Whole, 11 },
                { "PadronCalleCont", N::Text }, { "PadronPuertaCont", N::Whole, 5 },
                { "PadronPisoCont", N::Text }, { "PadronDptoCont", N::Text },
                { "PadronOficCont", N::Text }, { "LocPos", N::Text, 0, true },
                { "LocDes", N::Text, 0, true } } },
        { 8, DeedKey,
            { { "PDetOperaNro", N::Whole, 4 }, { "PDetTipo", N::Whole, 1 },
                { "PDetAlic", N::Rate, 10 }, { "PDetSujeto", N::Whole, 1 },
                { "PDetProvin", N::Text }, { "PDetFecInst", N::Date }, { "PDetFecVen", N::Date },
                { "PDetValFis", N::Cents, 10 }, { "PDetCantAno", N::Whole, 3 },
                { "PDetMasDe", N::Whole, 1 }, { "PDetBImp", N::Cents, 10 },
                { "PDetImpCalc", N::Cents, 10 }, { "PDetTipExe", N::Whole, 1 },
                { "PDetResNro", N::Whole, 6 }, { "PDetResAno", N::Whole, 4 },
                { "PDetPorExe", N::Cents, 10 }, { "PDetLiqNro", N::Whole, 6 },
                { "PDetLiqAno", N::Whole, 4 }, { "PDetPlanNro", N::Whole, 6 },
                { "PDetPlanAno", N::Whole, 4 }, { "PDetImpDeu", N::Cents, 10 },
                { "PDetImpSel", N::Cents, 10 }, { "PDetAnula", N::Whole, 1 },
                { "PDetPercibe", N::Text }, { "PDetNoPerc", N::Whole, 1 } } },
        { 9, DeedKey,
            { { "PDetOperaNro", N::Whole, 4 }, { "PDetOperaDesc", N::Trimmed },
                { "PDetOperaCalc", N::Trimmed } } },
        { 10, {},
            { { "PPadNro", N::Whole, 4 }, { "PPadOperaNro", N::Whole, 4 },
                { "PPadTotal", N::Cents, 10 } } },
        { 11, {},
            { { "PPadLin", N::Whole, 4 }, { "PPadCert", N::Whole, 8 }, { "PPadFecReg", N::Date },
                { "PPadPadLet", N::Text }, { "PPadPadReg", N::Whole, 1 },
                { "PPadPadPad", N::Whole, 6 }, { "PPadPadPH", N::Whole, 3 },
                { "PPadTInmue", N::Text }, { "PPadVIR", N::Cents, 10 },
                { "PPadValFis", N::Cents, 10 }, { "PPadPrecCon", N::Cents, 10 },
                { "PPadParteInd", N::Cents, 10 }, { "PPadImporte", N::Cents, 10 } } },
    };
    return records[type - 2];
}

// Where each field of a record stands in rows of one shape, worked out once per shape.
const std::vector<int> &columnsOf(const Record &r, bool second, const RowValues &row)
{
    struct Resolved
    {
        RowValues::Shape shape;
        std::vector<int> index;
    };
    // The cache is keyed by the record and by which row is read. A new entry has an empty shape,
    // so it is resolved on first use and again whenever the row shape changes. Fields read from
    // the other row keep -1, which at() turns into null.
    thread_local std::map<std::pair<const Record *, bool>, Resolved> cache;
    Resolved &known = cache[{ &r, second }];
    if (!known.shape || known.shape != row.shape()) {
        known.shape = row.shape();
        known.index.assign(r.fields.size(), -1);
        for (size_t i = 0; i < r.fields.size(); ++i)
            if (r.fields[i].fromSecond == second)
                known.index[i] = row.indexOf(r.names[i]);
    }
    return known.index;
}

class TextCheck
{
public:
    // '|' separates the fields and CR or LF would end the line, so any of them is refused. Pure
    // ASCII text needs no conversion; any other text must come back unchanged from a round trip
    // through Windows-1252.
    bool fits(const QString &text)
    {
        bool plain = true;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'|' || u == u'\r' || u == u'\n')
                return false;
            plain = plain && u < 0x80;
        }
        if (plain)
            return true;
        // What the code page lacks comes back as another character. The converters' error flag
        // is not used: once set it stays set.
        return m_decoder.decode(m_encoder.encode(text)) == text;
    }

private:
    QStringEncoder m_encoder { "windows-1252" };
    QStringDecoder m_decoder { "windows-1252" };
};

TextCheck &textCheck()
{
    // There is one checker per thread, because the converters are stateful objects.
    thread_local TextCheck check;
    return check;
}

class LineBuilder
{
public:
    explicit LineBuilder(qint16 type)
    {
        m_line.type = type;
        m_line.text.reserve(160);
    }

    void add(const QString &field)
    {
        // The separator goes before every field but the first, so n fields give n-1 bars and an
        // empty field still keeps its place.
        if (m_count++)
            m_line.text += QLatin1Char('|');
        m_line.text += field;
    }
    bool addText(const QString &text, const QString &field, BadText *bad)
    {
        // A refused text records the line type and the field name, and nothing is added to the
        // line.
        if (!textCheck().fits(text)) {
            *bad = { m_line.type, field };
            return false;
        }
        add(text);
        return true;
    }
    bool addFields(const Record &r, const RowValues &first, const RowValues &second, BadText *bad,
        bool missingLeavesEmpty = false)
    {
        // Each field looks up its column in the vector of the row it is read from; its entry in
        // the other vector is -1.
        const std::vector<int> &fromFirst = columnsOf(r, false, first);
        const std::vector<int> &fromSecond = columnsOf(r, true, second);
        for (size_t i = 0; i < r.fields.size(); ++i) {
            const FieldSpec &field = r.fields[i];
            const RowValues &row = field.fromSecond ? second : first;
            const Variant v = row.at(field.fromSecond ? fromSecond[i] : fromFirst[i]);
            switch (field.notation) {
            case N::Whole:
                add(wholeNumber(v, field.width));
                break;
            case N::WholeNotBelowZero:
                // Zero or any negative value is written as 0.
                add(wholeNumber(v.toInt64() > 0 ? v : Variant(0), field.width));
                break;
            case N::Cents:
                // Only declarationLine sets missingLeavesEmpty. With it, a Cents field of a row
                // that was not found is written empty instead of as 0; the other notations still
                // format the null value.
                add(missingLeavesEmpty && !row.found() ? QString()
                                                       : cents(v.toCurrency(), field.width));
                break;
            case N::Rate:
                add(rate(v.toCurrency(), field.width));
                break;
            case N::Date:
                add(date(v));
                break;
            case N::Text:
                if (!addText(v.toText(), r.names[i], bad))
                    return false;
                break;
            case N::Trimmed:
                if (!addText(trimBlanks(v.toText()), r.names[i], bad))
                    return false;
                break;
            }
        }
        return true;
    }
    const Line &line() const { return m_line; }

private:
    Line m_line;
    int m_count = 0;
};

bool append(
    int type, const RowValues &first, const RowValues &second, QList<Line> *lines, BadText *bad)
{
    const Record &r = record(type);
    LineBuilder b(r.type);
    // When a text is refused, nothing is appended to lines.
    if (!b.addFields(r, first, second, bad))
        return false;
    lines->append(b.line());
    return true;
}

} // namespace

QString wholeNumber(const Variant &value, int width)
{
    std::optional<QString> text;
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
    case Variant::Kind::Integer:
    case Variant::Kind::Long:
        // Empty and null values go through toInt64 like the integer kinds, with the whole part and
        // the rounded value the same. Currency is rounded half up to a whole number, and every
        // other kind goes straight to NumToText.
        text = fitting(value.toInt64(), value.toInt64(), width);
        break;
    case Variant::Kind::Currency:
        text = fittingTimes(value.toCurrency(), 0, width);
        break;
    default:
        break;
    }
    return text ? *text : qv_stdfu_mod::NumToText(value, width, 0);
}

QString cents(Currency amount, int width)
{
    const auto text = fittingTimes(amount, 2, width);
    // For example, 12.3456 at width 10 gives "1235" right-justified, with six leading spaces.
    return text ? *text : qv_stdfu_mod::NumToText(scaled(amount, 100), width, 0);
}

QString rate(Currency percent, int width)
{
    // The value is written in thousandths: 21.5 gives raw 215000 and divisor 10, so the line holds
    // 21500 right-justified in 10.
    const auto text = fittingTimes(percent, 3, width);
    return text ? *text : qv_stdfu_mod::NumToText(scaled(percent, 1000), width, 0);
}

// Only the first-row fields are listed; for types 8 and 9 this leaves out the deed key, which
// comes from the header.
QStringList fieldsRead(int type)
{
    QStringList names;
    const Record &r = record(type);
    for (size_t i = 0; i < r.fields.size(); ++i)
        if (!r.fields[i].fromSecond)
            names << r.names[i];
    return names;
}

QString date(const Variant &value)
{
    return qvdtfun_mod::DateToText(value, QStringLiteral("dd/mm/yy"));
}

bool fitsTheFile(const QString &text)
{
    return textCheck().fits(text);
}

RowValues::RowValues(std::shared_ptr<const QHash<QString, int>> names, QList<Variant> values)
    : m_names(std::move(names))
    , m_values(std::move(values))
{ }

// The name map is shared, so many rows of one shape can refer to a single map.
RowValues RowValues::of(const QList<QPair<QString, Variant>> &fields)
{
    auto names = std::make_shared<QHash<QString, int>>();
    QList<Variant> values;
    for (const auto &[name, value] : fields) {
        names->insert(name, int(values.size()));
        values << value;
    }
    return RowValues(std::move(names), std::move(values));
}

int RowValues::indexOf(const QString &field) const
{
    return m_names ? m_names->value(field, -1) : -1;
}

Variant RowValues::at(int index) const
{
    // An index out of range, including -1 for an unknown name, yields null instead of failing.
    return index >= 0 && index < m_values.size() ? m_values[index] : Variant::null();
}

Variant RowValues::value(const QString &field) const
{
    return at(indexOf(field));
}

// Line type 1: the agent code is checked as text, the month is zero-padded to two digits (3 gives
// "03"), the year takes width 4, the sequence width 1, and both amounts are written in cents at
// width 10.
std::optional<Line> headerLine(const Heading &heading, BadText *bad)
{
    LineBuilder b(1);
    if (!b.addText(heading.MaeAgente, QStringLiteral("MaeAgente"), bad))
        return std::nullopt;
    b.add(wholeNumber(Variant::integer(heading.DecAno), 4));
    b.add(QStringLiteral("%1").arg(heading.DecMes, 2, 10, QLatin1Char('0')));
    b.add(wholeNumber(Variant::integer(heading.DecSec), 1));
    b.add(cents(heading.amount, 10));
    b.add(cents(heading.SistemaVs, 10));
    return b.line();
}

bool agentLines(const RowValues &agent, QList<Line> *lines, BadText *bad)
{
    // All three lines are read from the same agent row. A refused text stops at that type, and any
    // line already appended stays in lines.
    return append(2, agent, agent, lines, bad) && append(3, agent, agent, lines, bad)
        && append(4, agent, agent, lines, bad);
}

std::optional<Line> declarationLine(const RowValues &declaration, BadText *bad)
{
    LineBuilder b(5);
    if (!b.addFields(record(5), declaration, declaration, bad, true))
        return std::nullopt;
    return b.line();
}

bool deedLines(const Deed &deed, QList<Line> *lines, BadText *bad)
{
    if (!append(6, deed.header, deed.header, lines, bad))
        return false;
    // The taxpayer line is written only when its row was found; the locality row supplies LocPos
    // and LocDes as the second row.
    if (deed.taxpayer.found() && !append(7, deed.taxpayer, deed.locality, lines, bad))
        return false;
    // The agency reads every parcel set of the deed after each operation line, whatever
    // operation the set belongs to (type 10 carries its own) and whichever line stands on it.
    // A line numbered 0 (older files) that carries an amount is written too: its set's total
    // counts it.
    QList<Line> parcels;
    // The parcel lines are built once into a separate list, so a refused text stops the work
    // before any operation line is appended. A line numbered below 1 with a zero amount is left
    // out.
    for (const ParcelSet &set : deed.parcels) {
        if (!append(10, set.set, set.set, &parcels, bad))
            return false;
        for (const RowValues &line : set.lines)
            if ((line.value(QStringLiteral("PPadLin")).toInt64() > 0
                    || line.value(QStringLiteral("PPadImporte")).toCurrency() != Currency())
                && !append(11, line, line, &parcels, bad))
                return false;
    }
    // Each type 8 line is followed by the whole parcel list. Two operation lines and one set of
    // two lines give 8, 10, 11, 11, 8, 10, 11, 11.
    for (const RowValues &line : deed.lines) {
        if (!append(8, line, deed.header, lines, bad))
            return false;
        lines->append(parcels);
    }
    // The type 9 lines come only after every type 8 group, in the same line order.
    for (const RowValues &line : deed.lines)
        if (!append(9, line, deed.header, lines, bad))
            return false;
    return true;
}

} // namespace presentation_layout
