/*
 * Reads one declaration's deeds, its due date and its agent from three tables, each through a
 * cursor on the named index. readDeeds seeks to the first header at or after the declaration's key
 * and walks forward, handing rows to the visitor until the key changes. The other two reads seek
 * one exact key. Each read gives false and copies the cursor's error when opening or reading
 * fails, and true otherwise, also when nothing matched.
 */
#include "deedlist/deed_list_reads.h"

#include "platform/values/text.h"

namespace deedlist {

bool readDeeds(db::Database &database, const Declaration &declaration, const DeedVisitor &visit,
    db::DbError *error)
{
    // The declaration's headers in the order of its index: by protocol, number, year, bis and
    // sequence. Only the list's columns are read, by their places.
    db::TableCursor row(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE1"), true);
    // The names are taken from columns() in order, so names[c] and fields[c] line up with the
    // list's column c; the places are looked up once, before the walk.
    QStringList names;
    for (const GridColumnSpec &c : columns())
        names << QString::fromLatin1(c.field);
    row.selectFields(names);
    if (!row.open(error))
        return false;
    db::TableCursor::Field fields[ListedDeed::FieldCount];
    for (int c = 0; c < ListedDeed::FieldCount; ++c)
        fields[c] = row.field(names[c]);
    // Agent, year, month and sequence: a GreaterOrEqual seek lands on the declaration's first
    // header, or on a later declaration's when it has none, which the loop's check then ends at
    // once.
    const QList<Variant> key { trimRight(declaration.MaeAgente),
        Variant::integer(declaration.DecAno), Variant::integer(declaration.DecMes),
        Variant::integer(declaration.DecSec) };
    const QString agent = trimRight(declaration.MaeAgente);
    for (row.seek(db::TableCursor::Seek::GreaterOrEqual, key); !row.eof(); row.moveNext()) {
        // The key's fields are among the columns: the walk ends where they change.
        if (row.number(fields[DecSecColumn]) != declaration.DecSec
            || row.number(fields[DecMesColumn]) != declaration.DecMes
            || row.number(fields[DecAnoColumn]) != declaration.DecAno
            || trimRight(row.text(fields[AgentColumn])) != agent)
            break;
        // A visitor that returns false ends the walk as a success, without the read-error check
        // below.
        if (!visit(row, fields))
            return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

// The due date is set empty first, so a failed open or a missing row leaves it empty.
bool readDueDate(
    db::Database &database, const Declaration &declaration, Date *dueDate, db::DbError *error)
{
    *dueDate = EmptyDate;
    db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!row.open(error))
        return false;
    const QList<Variant> key
        = { trimRight(declaration.MaeAgente), Variant::integer(declaration.DecAno),
              Variant::integer(declaration.DecMes), Variant::integer(declaration.DecSec) };
    // An exact seek that finds nothing and has no read error is not a failure: true with the empty
    // date.
    if (row.seek(db::TableCursor::Seek::Equal, key)) {
        *dueDate = row.date(QStringLiteral("DecFecVenc"));
        return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

bool readAgent(db::Database &database, const Declaration &declaration, QString *key, QString *name,
    db::DbError *error)
{
    // Both outputs are cleared first, so a failed or unmatched read leaves them empty.
    key->clear();
    name->clear();
    db::TableCursor row(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    row.selectFields({ QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre") });
    if (!row.open(error))
        return false;
    if (row.seek(db::TableCursor::Seek::Equal, { trimRight(declaration.MaeAgente) })) {
        *key = row.text(QStringLiteral("MaeAgente"));
        *name = row.text(QStringLiteral("MaeNombre"));
        return true;
    }
    if (row.readError()) {
        if (error)
            *error = row.readError();
        return false;
    }
    return true;
}

} // namespace deedlist
