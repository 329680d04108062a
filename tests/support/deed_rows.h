// Deeds written straight into a test database (headers, operation lines, certificates, parcels),
// reading back one field of a deed's row, and a snapshot of every deed table to show that a
// failed procedure left them as they were.
#pragma once

#include "platform/db/dynaset.h"
#include "support/table_rows.h"

#include <QStringList>

namespace deed_rows {

using table_rows::I;
using table_rows::insert;
using table_rows::L;
using table_rows::Row;

struct Deed
{
    QString agent = QStringLiteral("S-1");
    QString pro = QStringLiteral("A");
    qint32 nro = 100;
    qint16 ano = 2024;
    qint16 bis = 0;
    qint16 sec = 0;

    Deed withBis(int b) const
    {
        Deed d = *this;
        d.bis = qint16(b);
        return d;
    }
    Deed withSec(int s) const
    {
        Deed d = *this;
        d.sec = qint16(s);
        return d;
    }
    Deed withNro(int n) const
    {
        Deed d = *this;
        d.nro = n;
        return d;
    }
    Row key() const
    {
        return { { "MaeAgente", agent }, { "PCabEsPro", pro }, { "PCabEsNro", L(nro) },
            { "PCabEsAno", I(ano) }, { "PCabEsBis", I(bis) }, { "PCabEsSec", I(sec) } };
    }
    QList<Variant> keyValues() const { return { agent, pro, L(nro), I(ano), I(bis), I(sec) }; }
};

inline void addHeader(db::Database &d, const Deed &deed, const Row &extra = {})
{
    insert(d, "PERCABE",
        deed.key()
            + Row { { "DecAno", I(deed.ano) }, { "DecMes", I(9) }, { "DecSec", I(deed.sec) } }
            + extra);
}

inline void addLine(db::Database &d, const Deed &deed, int number, const QString &impSel,
    const QString &percibe = QStringLiteral("S"), int opera = 1)
{
    insert(d, "PERDETA",
        deed.key()
            + Row { { "PDetNro", L(number) }, { "PDetOperaNro", I(opera) },
                { "PDetImpSel", *Currency::fromText(impSel) }, { "PDetPercibe", percibe },
                { "PDetAnula", I(0) } });
}

namespace detail {

inline QString deedWhere(const QString &table)
{
    return QStringLiteral("%1.MaeAgente = ? AND %1.PCabEsPro = ? AND %1.PCabEsNro = ? "
                          "AND %1.PCabEsAno = ? AND %1.PCabEsBis = ? AND %1.PCabEsSec = ?")
        .arg(table);
}

// The deed's lines that took its parcels carry the total the sets record, as operation entry
// leaves them.
inline void carryParcelsTotal(db::Database &d, const Deed &deed)
{
    ASSERT_TRUE(d.execute(QStringLiteral("UPDATE PERDETA SET PDetValFis = (SELECT MAX(PPadTotal) "
                                         "FROM PERPADRON s WHERE %1) WHERE PDetPartidas = 1 AND %2 "
                                         "AND EXISTS (SELECT 1 FROM PERPADRON s WHERE %1)")
                              .arg(deedWhere("s"), deedWhere("PERDETA")),
        deed.keyValues() + deed.keyValues() + deed.keyValues()));
}

} // namespace detail

// The line took the deed's parcels total as its valuation: it stands on them.
inline void standOnParcels(db::Database &d, const Deed &deed, int number)
{
    QList<Variant> key = deed.keyValues();
    key.prepend(L(number));
    ASSERT_TRUE(d.execute(QStringLiteral("UPDATE PERDETA SET PDetPartidas = 1 WHERE PDetNro = ? "
                                         "AND MaeAgente = ? AND PCabEsPro = ? AND PCabEsNro = ? "
                                         "AND PCabEsAno = ? AND PCabEsBis = ? AND PCabEsSec = ?"),
        key));
    detail::carryParcelsTotal(d, deed);
}

inline void addCertificate(db::Database &d, const Deed &deed, int year, int number, int anu = 0)
{
    insert(d, "CONSTANCIA",
        deed.key()
            + Row {
                { "ConstaAno", I(year) }, { "ConstaNro", L(number) }, { "ConstaAnu", I(anu) } });
}

// A parcel set of the deed with its parcel lines numbered 0 .. lines, each numbered line of
// 500.00, the set recording their total; lines that stand on the parcels carry it.
inline void addParcels(db::Database &d, const Deed &deed, int setNumber, int opera, int lines)
{
    const Currency each = Currency::fromInt(500);
    insert(d, "PERPADRON",
        deed.key()
            + Row { { "PPadNro", I(setNumber) }, { "PPadOperaNro", I(opera) },
                { "PPadTotal", each * lines } });
    for (int lin = 0; lin <= lines; ++lin)
        insert(d, "PERPADRON1",
            deed.key()
                + Row { { "PPadNro", I(setNumber) }, { "PPadLin", I(lin) },
                    { "PPadImporte", lin > 0 ? each : Currency() } });
    detail::carryParcelsTotal(d, deed);
}

// One field of the row found on the index by the key values; Null when there is no such row.
inline Variant field(db::Database &d, const QString &table, const QString &index,
    const QList<Variant> &key, const QString &name)
{
    db::TableCursor c(d, table, index, true);
    EXPECT_TRUE(c.open());
    if (!c.seek(db::TableCursor::Seek::Equal, key))
        return Variant::null();
    return c.value(name);
}

inline Variant headerField(db::Database &d, const Deed &deed, const QString &name)
{
    return field(d, "PERCABE", "IPERCABE", deed.keyValues(), name);
}

inline bool hasHeader(db::Database &d, const Deed &deed)
{
    db::TableCursor c(d, "PERCABE", "IPERCABE", true);
    EXPECT_TRUE(c.open());
    return c.seek(db::TableCursor::Seek::Equal, deed.keyValues());
}

// Every row of the table (or those the condition picks), one text per row, sorted.
inline QStringList rowsOf(db::Database &d, const QString &table, const QString &where = {},
    const QList<Variant> &params = {})
{
    db::Dynaset rows(
        d, "SELECT * FROM " + table + (where.isEmpty() ? "" : " WHERE " + where), params);
    EXPECT_TRUE(rows.open());
    QStringList out;
    for (; !rows.eof(); rows.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rows.fieldCount(); ++i) {
            const Variant v = rows.value(i);
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toText());
        }
        out << cells.join('|');
    }
    out.sort();
    return out;
}

inline QStringList snapshot(db::Database &d)
{
    QStringList all;
    for (const char *t : { "PERCABE", "PERDETA", "CONSTANCIA", "PERPADRON", "PERPADRON1" })
        all << QString::fromLatin1(t) << rowsOf(d, QString::fromLatin1(t));
    return all;
}

} // namespace deed_rows
