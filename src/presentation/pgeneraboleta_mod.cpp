#include "presentation/pgeneraboleta_mod.h"

#include "runtime/data/record_access.h"

#include <algorithm>

namespace PGENERABOLETA_MOD {

namespace {

bool nextNumber(db::Database &database, const QString &agent, qint32 *number, db::DbError *error)
{
    db::TableCursor agents(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    db::TableCursor highest(
        database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABUSU2"), true);
    if (!agents.open(error) || !highest.open(error))
        return false;
    qint64 last = 0;
    // Descending numbers: the agent's first row holds the highest, whatever deed it is on.
    if (record_access::find(highest, { agent }))
        last = highest.number(QStringLiteral("PCabBoleta"));
    if (record_access::find(agents, { agent }))
        last = std::max(last, agents.number(QStringLiteral("MaeBolPago")));
    if (!deed_store::readOk(highest, error) || !deed_store::readOk(agents, error))
        return false;
    *number = qint32(last + 1);
    return true;
}

// The work inside the write transaction; false without an error for a missing header.
bool allocateIn(db::Database &database, const deed_store::DeedKey &key, Outcome *outcome,
    qint32 *number, db::DbError *error)
{
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    if (!header.open(error))
        return false;
    if (!record_access::find(header, key.indexValues())) {
        if (deed_store::readOk(header, error))
            *outcome = Outcome::NoHeader;
        return false;
    }
    // A slip once printed keeps its number: a second request, from a station that looked
    // before this one stored it, must not renumber it.
    if (const qint64 existing = header.number(QStringLiteral("PCabBoleta")); existing > 0) {
        *number = qint32(existing);
        *outcome = Outcome::Existing;
        return true;
    }
    if (!nextNumber(database, key.MaeAgente, number, error))
        return false;
    if (!header.edit(error)
        || !header.setValue(QStringLiteral("PCabBoleta"), Variant::longValue(*number), error)
        || !header.update(error))
        return false;
    *outcome = Outcome::Allocated;
    return true;
}

} // namespace

Outcome allocate(
    db::Database &database, const deed_store::DeedKey &key, qint32 &PCabBoleta, db::DbError *error)
{
    Outcome outcome = Outcome::Failed;
    qint32 number = 0;
    const bool committed = deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) { return allocateIn(d, key, &outcome, &number, e); },
        error);
    if (!committed)
        return outcome == Outcome::NoHeader ? Outcome::NoHeader : Outcome::Failed;
    PCabBoleta = number;
    return outcome;
}

bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec, qint32 &PCabBoleta)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    Outcome outcome = Outcome::Failed;
    qint32 number = 0;
    // A missing header leaves no error, so nothing is shown for it.
    if (!deed_store::runWrite([&](db::Database &d, db::DbError *e) {
            return allocateIn(d, key, &outcome, &number, e);
        }))
        return false;
    PCabBoleta = number;
    return true;
}

} // namespace PGENERABOLETA_MOD
