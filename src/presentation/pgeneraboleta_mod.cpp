#include "presentation/pgeneraboleta_mod.h"

#include "runtime/app_database.h"
#include "runtime/record_access.h"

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

} // namespace

Outcome allocate(
    db::Database &database, const deed_store::DeedKey &key, qint32 &PCabBoleta, db::DbError *error)
{
    Outcome outcome = Outcome::Failed;
    qint32 number = 0;
    const bool committed = deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) {
            db::TableCursor header(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
            if (!header.open(e))
                return false;
            if (!record_access::find(header, key.indexValues())) {
                if (deed_store::readOk(header, e))
                    outcome = Outcome::NoHeader;
                return false;
            }
            // A slip once printed keeps its number: a second request, from a station that
            // looked before this one stored it, must not renumber it.
            if (const qint64 existing = header.number(QStringLiteral("PCabBoleta")); existing > 0) {
                number = qint32(existing);
                outcome = Outcome::Existing;
                return true;
            }
            if (!nextNumber(d, key.MaeAgente, &number, e))
                return false;
            if (!header.edit(e)
                || !header.setValue(QStringLiteral("PCabBoleta"), Variant::longValue(number), e)
                || !header.update(e))
                return false;
            outcome = Outcome::Allocated;
            return true;
        },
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
    db::DbError error { db::ErrGeneral, QStringLiteral("The database is not open.") };
    Outcome outcome = Outcome::Failed;
    if (db::Database *database = AppDb()) {
        error.clear();
        outcome = allocate(*database, key, PCabBoleta, &error);
    }
    switch (outcome) {
    case Outcome::Allocated:
    case Outcome::Existing:
        return true;
    case Outcome::NoHeader:
        return false;
    case Outcome::Failed:
        break;
    }
    deed_store::showError(error);
    return false;
}

} // namespace PGENERABOLETA_MOD
