/*
 * Gives a deed its perception certificate number. Execute builds the deed key, finds the
 * application's database and hands the work to allocate, which runs it all in one write
 * transaction. Inside it, findValid first looks for a valid certificate on any version of the
 * deed; if there is none, the header must exist, nextNumber works out the next number for the
 * agent and year, and the CONSTANCIA row and the header's number and year are then written. The
 * outputs are set only after the transaction commits, and Execute turns the outcome into a message
 * or an error box.
 */
#include "presentation/pgeneraconstancia_mod.h"

#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"

#include <algorithm>
#include <optional>

namespace PGENERACONSTANCIA_MOD {

namespace {

// The number and year carried out of the transaction lambda; both stay 0 until a valid certificate
// is found or a number is allocated.
struct Certificate
{
    qint32 number = 0;
    qint16 year = 0;
};

// The first certificate carried on a version's header, in ascending sequence, that is not
// annulled; one without its row counts as valid.
bool findValid(db::Database &database, const deed_store::DeedKey &key,
    std::optional<Certificate> *valid, db::DbError *error)
{
    QList<deed_store::Certificate> certificates;
    if (!deed_store::certificatesOf(database, key, &certificates, error))
        return false;
    // Only the first entry that is on a header and not annulled is taken. An empty list leaves
    // *valid unset and still returns true, so allocate goes on to allocate a number.
    for (const deed_store::Certificate &c : certificates)
        if (c.onHeader && !c.annulled) {
            *valid = Certificate { c.number, c.year };
            break;
        }
    return true;
}

// Worked example: the agent's highest CONSTANCIA row for the year is 57. If MAESTRO has MaeConsAno
// equal to that year and MaeConsNro 120, the result is 121; if MaeConsAno is another year,
// MaeConsNro is ignored and the result is 58. With no rows at all the result is 1.
bool nextNumber(
    db::Database &database, const QString &agent, qint16 year, qint32 *number, db::DbError *error)
{
    db::TableCursor agents(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    db::TableCursor highest(
        database, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTUS1"), true);
    if (!agents.open(error) || !highest.open(error))
        return false;
    qint64 last = 0;
    // Descending numbers: the first row of the agent and year holds the highest.
    if (record_access::find(highest, { agent, Variant::integer(year) }))
        last = highest.number(QStringLiteral("ConstaNro"));
    if (record_access::find(agents, { agent })
        && agents.number(QStringLiteral("MaeConsAno")) == year)
        last = std::max(last, agents.number(QStringLiteral("MaeConsNro")));
    // A find that returns false does not end the work by itself: readOk on each cursor decides
    // whether the call fails with the error or treats the row as absent.
    if (!deed_store::readOk(highest, error) || !deed_store::readOk(agents, error))
        return false;
    *number = qint32(last + 1);
    return true;
}

} // namespace

Outcome allocate(db::Database &database, const deed_store::DeedKey &key, qint32 &ConstaNro,
    qint16 &ConstaAno, db::DbError *error)
{
    // Any return of false that does not set outcome leaves it Failed.
    Outcome outcome = Outcome::Failed;
    Certificate result;
    const bool committed = deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) {
            std::optional<Certificate> valid;
            if (!findValid(d, key, &valid, e))
                return false;
            // Returning true with nothing written commits an empty transaction, and the stored
            // certificate's number and year are handed back.
            if (valid) {
                outcome = Outcome::Existing;
                result = *valid;
                return true;
            }
            db::TableCursor header(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
            if (!header.open(e))
                return false;
            // The outcome becomes NoHeader only when the read itself succeeded. Returning false
            // keeps the transaction from committing in either case.
            if (!record_access::find(header, key.indexValues())) {
                if (deed_store::readOk(header, e))
                    outcome = Outcome::NoHeader;
                return false;
            }
            // The certificate year is the deed's year, whatever the declaration's.
            result.year = key.PCabEsAno;
            // The number is taken after the header check and inside the same transaction as the
            // two writes below.
            if (!nextNumber(d, key.MaeAgente, result.year, &result.number, e))
                return false;
            db::TableCursor certificates(
                d, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA"));
            if (!certificates.open(e))
                return false;
            // The new row gets the deed key fields through key.assignTo, plus the year and number.
            // A failed status passes its error to the transaction.
            const auto status = record_access::insertRow(certificates, [&](db::TableCursor &row) {
                return key.assignTo(row)
                    && row.setValue(QStringLiteral("ConstaAno"), Variant::integer(result.year))
                    && row.setValue(QStringLiteral("ConstaNro"), Variant::longValue(result.number));
            });
            if (!status.ok()) {
                *e = status.error;
                return false;
            }
            const auto written
                = record_access::updateRow(header, key.indexValues(), [&](db::TableCursor &row) {
                      return row.setValue(
                                 QStringLiteral("PCabAnoCons"), Variant::integer(result.year))
                          && row.setValue(
                              QStringLiteral("PCabNroCons"), Variant::longValue(result.number));
                  });
            // A failed update that carries no error of its own is given ErrNoCurrentRecord, so the
            // Failed outcome always has an error for showError to display.
            if (!written.ok()) {
                *e = written.error;
                if (!*e)
                    *e = { db::ErrNoCurrentRecord, QStringLiteral("No hay un registro actual.") };
                return false;
            }
            outcome = Outcome::Allocated;
            return true;
        },
        error);
    // NoHeader is the only outcome kept through a rollback; every other failure is reported as
    // Failed, and the outputs are left untouched.
    if (!committed)
        return outcome == Outcome::NoHeader ? Outcome::NoHeader : Outcome::Failed;
    ConstaNro = result.number;
    ConstaAno = result.year;
    return outcome;
}

// For example, 42 and 2023 give "Ya tiene Nro Constancia Generada!. Nro", then 42 right-aligned in
// six places, "/", and 2023.
QString existingText(qint32 ConstaNro, qint16 ConstaAno)
{
    return QStringLiteral("Ya tiene Nro Constancia Generada!. Nro")
        + qv_stdfu_mod::NumToText(Variant::longValue(ConstaNro), 6, 0) + QLatin1Char('/')
        + qv_stdfu_mod::NumToText(Variant::integer(ConstaAno), 4, 0);
}

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, qint32 &ConstaNro, qint16 &ConstaAno)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    // The error starts as noAppDbError, so when AppDb() returns null the outcome stays Failed and
    // that error is the one shown. It is cleared before allocate runs.
    db::DbError error = noAppDbError();
    Outcome outcome = Outcome::Failed;
    if (db::Database *database = AppDb()) {
        error.clear();
        outcome = allocate(*database, key, ConstaNro, ConstaAno, &error);
    }
    // Existing still returns true after the info box. Failed leaves the switch and falls through
    // to showError.
    switch (outcome) {
    case Outcome::Allocated:
        return true;
    case Outcome::Existing:
        messages::info(existingText(ConstaNro, ConstaAno));
        return true;
    case Outcome::NoHeader:
        messages::warning(NoHeaderMessage);
        return false;
    case Outcome::Failed:
        break;
    }
    deed_store::showError(error);
    return false;
}

} // namespace PGENERACONSTANCIA_MOD
