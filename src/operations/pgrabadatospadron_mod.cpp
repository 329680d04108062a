/*
 * Stores one parcel line of a deed inside the caller's transaction. storeOn first settles the set
 * the line goes to, falling back to set 1 and creating its header when needed. It then either
 * changes an existing line or inserts a new one numbered after the set's highest. The Values table
 * maps the twelve line fields to their columns, and both assignValues and readValues go through
 * it, so reading and writing use the same columns.
 */
#include "operations/pgrabadatospadron_mod.h"

#include "operations/parcel_rows.h"

#include <algorithm>

namespace PGRABADATOSPADRON_MOD {

namespace {

using operations::DeedKey;
using namespace parcel_rows;

// The set the line goes to: the one asked for when it exists, else set 1, created when missing.
record_access::WriteStatus ensureSet(db::Database &dbase, const DeedKey &deed, qint16 &set)
{
    record_access::WriteStatus st;
    db::TableCursor headers(dbase, Headers, HeaderIndex);
    // An open failure returns with its error, and a set that exists returns an empty status with
    // set left as asked.
    if (!headers.open(&st.error) || record_access::find(headers, setKey(set, deed)))
        return st;
    // The asked set is missing, so set becomes 1, which the caller sees through the reference.
    set = 1;
    if (record_access::find(headers, setKey(set, deed)))
        return st;
    // The new header gets only its set number and the deed's key fields.
    return record_access::insertRow(headers, [&](db::TableCursor &c) {
        return c.setValue("PPadNro", Variant::integer(set)) && deed.assignTo(c);
    });
}

qint16 highestLine(db::Database &dbase, const DeedKey &deed, qint16 set, db::DbError *error)
{
    db::TableCursor c(dbase, Lines, LineIndex, true);
    if (!c.open(error))
        return 0;
    // The count starts at 0, so a set with no lines gives 0 and its first line is numbered 1. A
    // set whose lines reach 3 gets 4 next.
    qint64 highest = 0;
    record_access::forEachMatching(c, setKey(set, deed), [&](db::TableCursor &row) {
        highest = std::max(highest, row.number("PPadLin"));
        return true;
    });
    // On a read failure, error is set and the highest found so far is still returned, so storeLine
    // checks error before using it.
    if (c.lastError())
        *error = c.lastError();
    return qint16(highest);
}

record_access::WriteStatus storeLine(
    db::Database &dbase, const DeedKey &deed, qint16 set, const ParcelLine &line, qint16 &lin)
{
    // Line numbers 1 and above are changed in place, and 0 or below means a new line.
    if (lin >= 1)
        return changeOn(dbase, deed, set, line, lin);
    record_access::WriteStatus st;
    db::TableCursor lines(dbase, Lines, LineIndex);
    if (!lines.open(&st.error))
        return st;
    const qint16 number = highestLine(dbase, deed, set, &st.error) + 1;
    // A failed scan stops the insert, so no line is numbered from a partial scan.
    if (st.error)
        return st;
    st = record_access::insertRow(lines, [&](db::TableCursor &c) {
        return c.setValue("PPadNro", Variant::integer(set)) && deed.assignTo(c)
            && c.setValue("PPadLin", Variant::integer(number)) && assignValues(c, line);
    });
    // The new number is handed back only when the insert succeeds; otherwise lin keeps its value.
    if (st.ok())
        lin = number;
    return st;
}

} // namespace

namespace {

// The twelve values of a line, as one list for reading and writing them.
const record_access::Column<ParcelLine> Values[] = {
    { "PPadCert", &ParcelLine::PPadCert },
    { "PPadFecReg", &ParcelLine::PPadFecReg },
    { "PPadPadLet", &ParcelLine::PPadPadLet },
    { "PPadPadReg", &ParcelLine::PPadPadReg },
    { "PPadPadPad", &ParcelLine::PPadPadPad },
    { "PPadPadPH", &ParcelLine::PPadPadPH },
    { "PPadVIR", &ParcelLine::PPadVIR },
    { "PPadValFis", &ParcelLine::PPadValFis },
    { "PPadPrecCon", &ParcelLine::PPadPrecCon },
    { "PPadParteInd", &ParcelLine::PPadParteInd },
    { "PPadImporte", &ParcelLine::PPadImporte },
    { "PPadTInmue", &ParcelLine::PPadTInmue },
};

} // namespace

bool assignValues(db::TableCursor &c, const ParcelLine &l)
{
    return record_access::writeColumns(c, l, Values);
}

ParcelLine readValues(const db::TableCursor &c)
{
    ParcelLine l;
    record_access::readColumns(c, l, Values);
    return l;
}

record_access::WriteStatus changeOn(db::Database &database, const DeedKey &deed, qint16 PPadNro,
    const ParcelLine &line, qint16 PPadLin)
{
    record_access::WriteStatus st;
    db::TableCursor lines(database, Lines, LineIndex);
    if (!lines.open(&st.error))
        return st;
    st = record_access::updateRow(lines, lineKey(PPadNro, deed, PPadLin),
        [&](db::TableCursor &c) { return assignValues(c, line); });
    // A row missing by its key without a database error becomes LineGone, so callers get a failure
    // with a message.
    if (st.notFound && !st.error)
        st.error = { db::ErrNoCurrentRecord, LineGone };
    return st;
}

record_access::WriteStatus storeOn(db::Database &database, const DeedKey &deed, qint16 &PPadNro,
    const ParcelLine &line, qint16 &PPadLin)
{
    // The set is settled first because storeLine numbers lines within it, and ensureSet may change
    // PPadNro to 1 before that.
    auto st = ensureSet(database, deed, PPadNro);
    if (st.ok())
        st = storeLine(database, deed, PPadNro, line, PPadLin);
    return st;
}

} // namespace PGRABADATOSPADRON_MOD
