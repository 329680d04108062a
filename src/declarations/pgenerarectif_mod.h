// Makes the next version of a period's declaration: its DECLARA row with zeroed counters and
// amounts, and a copy of every deed of the version before it: headers, operation lines and
// parcels.
#pragma once

#include "declarations/declaration_store.h"

namespace PGENERARECTIF_MOD {

// In one write transaction on the connection: the new row (key, period text and number, due
// date, every counter and amount 0, not presented); a copy, under DecSec, of each PERCABE row of
// the agent whose DecAno and DecMes are the period's and whose DecSec is DecSec - 1, with both
// of its sequences set to DecSec and every other field as it stands; and a copy of what hangs on
// each such header by its own key (its PERDETA lines, PERPADRON parcel sets and PERPADRON1
// parcel lines), every field as it stands but PCabEsSec, which becomes DecSec. Certificate rows
// are not copied: the copied header keeps its certificate number, by which the certificate is
// found. The earlier version stays as it was. False with the error when anything failed, and
// then nothing was written.
bool generate(db::Database &database, const declaration_store::DeclarationKey &key,
    const Date &DecFecVenc, db::DbError *error);

// generate() on the application's database. A sequence the period text cannot hold (above 9)
// is refused with the sequence message; a failure is shown. True when the rectification was
// made.
bool Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, const Date &DecFecVenc);

} // namespace PGENERARECTIF_MOD
