/*
 * Writes or reads one MAESTRO row through a cursor on IMAESTRO, with a column list built from the
 * Agent X-macro so the struct and the row stay in step. An insert sets the key, the shared columns
 * and MaeDia. An update sets only the shared columns, so the key and MaeDia keep their stored
 * values. Every path that reached the database frees its locks before returning.
 */
#include "pgrabamae_mod.h"

#include "agents_support.h"
#include "runtime/data/app_database.h"

#include <vector>

namespace PGRABAMAE_MOD {

namespace {

Variant I(qint16 v)
{
    return Variant::integer(v);
}
const QString Group = QStringLiteral("RS");

// Every column of the row but the key, which is never changed.
const std::vector<record_access::Column<Agent>> &dataColumns()
{
#define PGRABAMAE_MOD_COLUMN(type, name) { #name, &Agent::name },
    static const std::vector<record_access::Column<Agent>> all { PGRABAMAE_MOD_AGENT_COLUMNS(
        PGRABAMAE_MOD_COLUMN) };
#undef PGRABAMAE_MOD_COLUMN
    // Built once, and leaves out the first column, MaeAgente, which is the key.
    static const std::vector<record_access::Column<Agent>> data(all.begin() + 1, all.end());
    return data;
}

// The fields both writes set.
bool assignCommon(db::TableCursor &c, const Agent &a)
{
    return record_access::writeColumns(c, a, dataColumns()) && c.setValue("MaeGrupo", Group);
}

} // namespace

qint16 dueDayGroup(const Currency &cuit)
{
    // Needs the CUIT's eleven-digit text, where index 10 is the last digit: 20123456785 gives 5
    // and so group 9.
    const int u = agents_support::elevenDigitText(cuit).at(10).digitValue();
    if (u <= 3)
        return 8;
    if (u <= 6)
        return 9;
    return 10;
}

bool Execute(int &mode, Agent &row, record_access::WriteStatus *status)
{
    record_access::WriteStatus st;
    db::Database *dbase = AppDb();
    if (!dbase) {
        st.error = noAppDbError();
    } else if (mode == Insert || mode == Update || mode == Read) {
        db::TableCursor cursor(
            *dbase, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), mode == Read);
        if (!cursor.open(&st.error)) {
            // reported below
        } else if (mode == Insert) {
            const qint16 dia = dueDayGroup(row.MaeCuit);
            st = record_access::insertRow(cursor, [&](db::TableCursor &c) {
                return c.setValue("MaeAgente", row.MaeAgente) && assignCommon(c, row)
                    && c.setValue("MaeDia", I(dia));
            });
        } else if (mode == Update) {
            st = record_access::updateRow(cursor, { row.MaeAgente },
                [&](db::TableCursor &c) { return assignCommon(c, row); });
        } else if (record_access::find(cursor, { row.MaeAgente })) {
            record_access::readColumns(cursor, row, dataColumns());
        } else {
            st.notFound = true;
        }
    } else {
        st.notFound = true;
    }
    if (dbase)
        dbase->freeLocks();
    // status is filled whether or not the call succeeded, and an unknown mode reports notFound.
    const bool done = st.ok();
    if (status)
        *status = st;
    return done;
}

} // namespace PGRABAMAE_MOD
