// The taxpayer store: inserts, updates, deletes or reads one row of the taxpayer roll PADRON.
// Only the agent, name, identification type and number are written; the address stays as it is.
#pragma once

#include "platform/values/currency.h"
#include "runtime/data/record_access.h"

#include <QString>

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
// stations never collide; PadronNro receives the number stored (the caller's proposal may have
// been taken meanwhile). Mode 2 updates and mode 3 deletes the row of PadronNro; mode 4 reads it
// into row, leaving row as it was when there is none. Any other mode does nothing.
// A write the database refuses is shown here through the database error box and false is
// returned with status filled; an update or delete of a number that is gone only returns false
// (status.notFound). Returns true when the row was written, deleted or read.
bool Execute(
    int &mode, qint16 &PadronNro, Taxpayer &row, record_access::WriteStatus *status = nullptr);

} // namespace PGRABAPADRON_MOD
