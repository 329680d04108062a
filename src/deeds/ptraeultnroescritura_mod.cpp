/*
 * Proposes the next deed number from read-only cursors. It reads the highest number stored for the
 * agent, protocol and year, and in normal mode also reads the agent's starting numbers from
 * MAESTRO. Execute works on copies of the caller's number and bis and writes them back only when
 * propose succeeds.
 */
#include "deeds/ptraeultnroescritura_mod.h"

#include "agents/agents_support.h"
#include "deeds/deed_store.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace PTRAEULTNROESCRITURA_MOD {

namespace {

// Result of highestOfYear: when the year has no deeds, found stays false and number and bis stay
// 0.
struct Highest
{
    bool found = false;
    qint32 number = 0;
    qint16 bis = 0; // the highest bis of that number
};

// A deed number is the agent's in every declaration and sequence. The index runs from the
// highest number down: the first row holds it, and the rows of that number follow it.
bool highestOfYear(db::Database &database, const QString &agent, const QString &protocol,
    qint16 year, Highest *highest, db::DbError *error)
{
    db::TableCursor deeds(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABUSU1"), true);
    if (!deeds.open(error))
        return false;
    record_access::forEachMatching(
        deeds, { agent, protocol, Variant::integer(year) }, [&](db::TableCursor &row) {
            const qint32 number = qint32(row.number(QStringLiteral("PCabEsNro")));
            const qint16 bis = qint16(row.number(QStringLiteral("PCabEsBis")));
            // A different number belongs to a lower deed, so returning false ends the scan.
            if (highest->found && number != highest->number)
                return false;
            // Example: rows of number 57 with bis 0 and then 2 leave bis 2.
            if (!highest->found || bis > highest->bis)
                highest->bis = bis;
            highest->found = true;
            highest->number = number;
            return true;
        });
    // freeLocks runs before readOk, so locks are released even when the scan failed.
    database.freeLocks();
    return deed_store::readOk(deeds, error);
}

// The agent's last numbers from before the program, by protocol: A from MaeEscAno and MaeEscNro, B
// from MAEESCBANO and MAEESCBNRO.
struct StartingNumbers
{
    qint64 yearA = 0;
    qint64 numberA = 0;
    qint64 yearB = 0;
    qint64 numberB = 0;
};

bool startingNumbers(
    db::Database &database, const QString &agent, StartingNumbers *start, db::DbError *error)
{
    db::TableCursor agents(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    if (!agents.open(error))
        return false;
    if (record_access::find(agents, { agent })) {
        start->yearA = agents.number(QStringLiteral("MaeEscAno"));
        start->numberA = agents.number(QStringLiteral("MaeEscNro"));
        start->yearB = agents.number(QStringLiteral("MAEESCBANO"));
        start->numberB = agents.number(QStringLiteral("MAEESCBNRO"));
        return true;
    }
    // An agent not found leaves all four at 0, so nothing raises the proposal; readOk separates
    // this from a failed read.
    return deed_store::readOk(agents, error);
}

bool propose(db::Database &database, const QString &MaeAgente, qint16 year,
    const QString &PCabEsPro, qint32 &PCabEsNro, qint16 bisMode, qint16 &PCabEsBis,
    db::DbError *error)
{
    // Trailing blanks do not count, and would not fit the key fields.
    const QString agent = trimRight(MaeAgente);
    const QString protocol = trimRight(PCabEsPro);
    Highest highest;
    if (!highestOfYear(database, agent, protocol, year, &highest, error))
        return false;
    if (bisMode != 0) {
        if (highest.found)
            PCabEsNro = highest.number;
        // With no deed that year, bis becomes 0 + 1 = 1 and PCabEsNro keeps what the caller
        // passed.
        PCabEsBis = qint16(highest.bis + 1);
        return true;
    }
    StartingNumbers start;
    if (!startingNumbers(database, agent, &start, error))
        return false;
    qint64 number = highest.number;
    // Example: protocol A, year equal to MaeEscAno, nothing stored yet, MaeEscNro 120: number
    // becomes 120 and the proposal 121. Once 121 is stored it is higher, and the proposal is 122.
    if (protocol == QLatin1String("A") && year == start.yearA && number < start.numberA)
        number = start.numberA;
    if (protocol == QLatin1String("B") && year == start.yearB && number < start.numberB)
        number = start.numberB;
    PCabEsNro = qint32(number + 1);
    return true;
}

} // namespace

bool Execute(const QString &MaeAgente, qint16 year, const QString &PCabEsPro, qint16 &PCabEsAno,
    qint32 &PCabEsNro, qint16 bisMode, qint16 &PCabEsBis, qint16 /*PCabEsSec*/)
{
    db::Database *database = AppDb();
    db::DbError error = noAppDbError();
    // Copies, so that a failed read leaves the caller's values untouched.
    qint32 number = PCabEsNro;
    qint16 bis = PCabEsBis;
    if (database) {
        error.clear();
        if (propose(*database, MaeAgente, year, PCabEsPro, number, bisMode, bis, &error)) {
            PCabEsAno = year;
            PCabEsNro = number;
            PCabEsBis = bis;
            return true;
        }
    }
    deed_store::showError(error);
    return false;
}

} // namespace PTRAEULTNROESCRITURA_MOD
