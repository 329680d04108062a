// The taxpayer store: inserts, updates, deletes or reads one row of the taxpayer roll PADRON.
// Only the agent, name, identification type and number are written; the address stays as it is.
#pragma once

#include "platform/values/currency.h"
#include "runtime/data/record_access.h"

#include <QString>
#include <optional>

namespace PGRABAPADRON_MOD {

enum Mode { Insert = 1, Update = 2, Delete = 3, Read = 4 };

// The fields of a taxpayer that the data form edits.
struct Taxpayer
{
    QString MaeAgente;
    Currency PadronCuitCont;
    QString PadronNomCont;
    qint16 PadronTipo = 0;
};

// Mode 1 takes the next roll number and inserts the row with it in one write transaction, so two
// stations never collide, and records the number as given in the same transaction; PadronNro
// receives the number stored (the caller's proposal may have been taken meanwhile). Mode 2
// updates and mode 3 deletes the row of PadronNro; mode 4 reads it into row, leaving row as it
// was when there is none. Any other mode does nothing.
//
// A taxpayer that deeds name is not deleted: UsedByDeeds says how many, and false is returned
// with status.cancelled (the count is taken inside the delete's transaction). A deleted
// taxpayer's number stays recorded as given, in the delete's transaction.
//
// A write the database refuses is shown here through the database error box and false is
// returned with status filled; an update or delete of a number that is gone only returns false
// (status.notFound). Returns true when the row was written, deleted or read.
bool Execute(
    int &mode, qint16 &PadronNro, Taxpayer &row, record_access::WriteStatus *status = nullptr);

// How many deeds name the taxpayer, a deed once whatever versions of it name it (-1, with the
// error, when they cannot be counted).
qint64 deedsNaming(db::Database &database, qint16 PadronNro, db::DbError *error = nullptr);

// Whether the taxpayer may leave the roll: false, after UsedByDeeds or the database error box,
// when deeds name it or they cannot be counted.
bool mayDelete(qint16 PadronNro);

// The name of a taxpayer of the roll other than the one numbered self (none for a new one) with
// that identification number, as stored and trimmed; empty when there is none. False, after the
// database error box, when the roll cannot be read.
bool otherWithNumber(const Currency &PadronCuitCont, std::optional<qint16> self, QString &name);

// "El contribuyente figura en n escrituras: no se elimina."
QString UsedByDeeds(qint64 deeds);

} // namespace PGRABAPADRON_MOD
