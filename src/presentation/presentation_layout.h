// The layout of the presentation file the revenue agency reads: the notations of its fields, the
// eleven record types field by field, and the order of the records of one declaration.
#pragma once

#include "platform/values/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace presentation_layout {

// N(w): a whole number rounded half up, right-justified in w characters, cut to w by the
// overflow rule of the runtime's number text.
QString wholeNumber(const Variant &value, int width);
// C(w): an amount in cents, then as N(w).
QString cents(Currency amount, int width);
// R(w): a rate in percent times 1000, then as N(w).
QString rate(Currency percent, int width);
// D: "dd/mm/yy"; empty for a missing or empty date.
QString date(const Variant &value);

// The fields of one row by name, or none at all for a row that is missing: then every value is
// Null, which the notations write as 0, an empty text or an empty date.
class RowValues
{
public:
    RowValues() = default;
    RowValues(std::shared_ptr<const QHash<QString, int>> names, QList<Variant> values);
    // For tests and small rows.
    static RowValues of(const QList<QPair<QString, Variant>> &fields);

    bool found() const { return m_names != nullptr; }
    Variant value(const QString &field) const;

    // Rows read by one statement share their shape: where a field stands can be looked up once.
    using Shape = std::shared_ptr<const QHash<QString, int>>;
    Shape shape() const { return m_names; }
    int indexOf(const QString &field) const; // -1 when the row has no such field
    Variant at(int index) const; // Null out of range

private:
    std::shared_ptr<const QHash<QString, int>> m_names;
    QList<Variant> m_values;
};

// One line of the file: the record type, and the fields after it joined by "|" (what ARCHIVO
// keeps in ArchivoChar).
struct Line
{
    qint16 type = 0;
    QString text;

    QString fileText() const { return QString::number(type) + QLatin1Char('|') + text; }
    bool operator==(const Line &) const = default;
};

// A text field the format cannot carry: it holds "|", CR or LF, or a character Windows-1252
// lacks. The file has no escape for any of them.
struct BadText
{
    qint16 type = 0;
    QString field;
};

struct ParcelSet
{
    RowValues set; // PERPADRON
    QList<RowValues> lines; // PERPADRON1 of the set, in PPadLin order
};

struct Deed
{
    RowValues header; // PERCABE
    RowValues taxpayer; // PADRON of PCabPadNro, not found when there is none
    RowValues locality; // LOCALIDAD of the taxpayer's PadronLocCod
    QList<RowValues> lines; // PERDETA of the deed, in PDetNro order
    QList<ParcelSet> parcels; // PERPADRON of the deed, in PPadNro order
};

// What the header record takes from the generation's caller and the program.
struct Heading
{
    QString MaeAgente; // as handed
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    Currency amount; // the amount to deposit the caller holds
    Currency SistemaVs; // 0 when the program has no version row
};

// The record type with the fields after it, or the text field it cannot carry.
std::optional<Line> headerLine(const Heading &heading, BadText *bad);
// Types 2, 3 and 4 from the agent's MAESTRO row.
bool agentLines(const RowValues &agent, QList<Line> *lines, BadText *bad);
// Type 5 from the DECLARA row; a missing row leaves its amounts and due date empty.
std::optional<Line> declarationLine(const RowValues &declaration, BadText *bad);
// Types 6, 7, then 8 each followed by every parcel set (10, 11 ...), then 9 for each line.
bool deedLines(const Deed &deed, QList<Line> *lines, BadText *bad);

// The fields a record type reads from its own row (the agent's, the deed's, the operation
// line's ...), in the order it writes them.
QStringList fieldsRead(int type);

// Characters a text field may hold.
bool fitsTheFile(const QString &text);

} // namespace presentation_layout
