/*
 * Builds the declaration key and the DECLARA identity fields from it, and checks a sequence
 * against its one-digit limit. It also wraps a single-row SQL read and a whole look-up on the
 * application's database so that any failure reaches the user as one message. runRead hands the
 * work the connection and frees its locks afterwards, whether or not the work succeeded.
 */
#include "declarations/declaration_store.h"

#include "agents/agents_support.h"
#include "deeds/declaration_period.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

namespace declaration_store {

QList<Variant> DeclarationKey::indexValues() const
{
    return { MaeAgente, Variant::integer(DecAno), Variant::integer(DecMes),
        Variant::integer(DecSec) };
}

DeclarationKey DeclarationKey::withSequence(qint16 sequence) const
{
    DeclarationKey k = *this;
    k.DecSec = sequence;
    return k;
}

DeclarationKey declarationKey(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    return { trimRight(MaeAgente), DecAno, DecMes, DecSec };
}

qint32 periodNumber(qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    // Example: year 2023, month 7, sequence 2 gives 2023000 + 70 + 2 = 2023072; a sequence above 9
    // would spill into the month's digit, which is why sequenceFits caps it at MaxSequence.
    return qint32(DecAno) * 1000 + qint32(DecMes) * 10 + DecSec;
}

bool sequenceFits(qint16 DecSec)
{
    if (DecSec >= 0 && DecSec <= MaxSequence)
        return true;
    messages::info(SequenceFullMessage);
    return false;
}

bool assignIdentity(db::TableCursor &row, const DeclarationKey &key, const Date &DecFecVenc)
{
    // The && chain stops at the first field the cursor refuses, so the later fields are left unset
    // and false comes back.
    return row.setValue(QStringLiteral("MaeAgente"), key.MaeAgente)
        && row.setValue(QStringLiteral("DecAno"), Variant::integer(key.DecAno))
        && row.setValue(QStringLiteral("DecMes"), Variant::integer(key.DecMes))
        && row.setValue(QStringLiteral("DecSec"), Variant::integer(key.DecSec))
        && row.setValue(QStringLiteral("DecPeriodo"),
            declaration_period::periodText(key.DecAno, key.DecMes, key.DecSec))
        && row.setValue(QStringLiteral("DecPeriNro"),
            Variant::longValue(periodNumber(key.DecAno, key.DecMes, key.DecSec)))
        && row.setValue(QStringLiteral("DecFecVenc"), DecFecVenc);
}

bool readOneRow(db::Dynaset &rows, db::DbError *error)
{
    db::DbError e;
    // An open statement with no row is a failure too; when open failed its own error is kept,
    // otherwise a general no-row error is made.
    if (rows.open(&e) && !rows.eof())
        return true;
    *error = e ? e
               : db::DbError { db::ErrGeneral, QStringLiteral("La consulta no dio ninguna fila.") };
    return false;
}

bool runRead(const deed_store::Work &work)
{
    // The error starts as the no-database one, so that is what is shown when there is no
    // connection; it is cleared only once a connection exists.
    db::DbError error = noAppDbError();
    db::Database *database = AppDb();
    if (database) {
        error.clear();
        const bool ok = work(*database, &error);
        // Locks are freed after the work whatever it returned.
        database->freeLocks();
        if (ok)
            return true;
    }
    // A work that returns false without filling the error still gets a general message, so the
    // user never sees an empty failure.
    if (!error)
        error = { db::ErrGeneral, QStringLiteral("No se pudieron leer los datos.") };
    deed_store::showError(error);
    return false;
}

} // namespace declaration_store
