// Works out a declaration's counters and amounts again, all at once, from the headers of its
// deeds and their certificates, and stores them on its DECLARA row.
#pragma once

#include "declarations/declaration_store.h"

#include <functional>

namespace PACTUALDECLARA_MOD {

struct Totals
{
    qint32 DecCantEsc = 0; // deeds, annulled ones included
    qint32 DecCantEscAnu = 0; // PCabAnula "S"
    qint32 DecCantPagosAdelan = 0; // a slip payment date that is not the empty date
    qint32 DecConsEmitidas = 0; // PCabNroCons above 0
    qint32 DecEscNroP = 0; // first deed number in protocol-then-number order
    qint32 DecEscNroU = 0; // last one
    Currency DecMontoDepositar {};
    Currency DecMontoPagado {}; // always 0
    qint32 DecNroConsP = 0; // smallest certificate number above 0
    qint32 DecNroConsU = 0; // largest
    Currency DecPagosAdelan {}; // PCabTotalSel of the deeds counted in DecCantPagosAdelan
    Currency DecTotalPercibido {}; // PCabTotalSel of the deeds not annulled
    qint32 DecConsAnuladas = 0; // certificates whose CONSTANCIA row has ConstaAnu 1

    bool operator==(const Totals &) const = default;
};

// The totals of the deeds that belong to the declaration, summed by the engine. The amount to
// deposit is the total perceived less the advance payments, never below 0 (so 0 when every deed
// is annulled).
bool computeTotals(db::Database &database, const declaration_store::DeclarationKey &key,
    Totals *totals, db::DbError *error);

enum class Result {
    Updated, // the thirteen fields were stored
    // A later sequence of the month replaced the declaration: its figures stand as they were
    // declared, nothing written. Its deeds cannot change, and the certificates they share with
    // the later sequences are those sequences' to annul.
    Kept,
    NotFound, // no DECLARA row has the key: nothing written, nothing shown
    Failed, // the database refused: nothing written
};

// The row is read, computed and written in one write transaction on the connection; the totals
// are handed back when they were stored.
Result recompute(db::Database &database, const declaration_store::DeclarationKey &key,
    Totals *totals, db::DbError *error);

// recompute() on the application's database; a failure is shown. When the declaration has
// deeds the progress text "Nro:" and the last deed number in six characters is shown.
Result Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

// Where the progress text goes (the main window's status bar); nowhere when none is set.
using ProgressSink = std::function<void(const QString &)>;
void setProgressSink(ProgressSink sink);

} // namespace PACTUALDECLARA_MOD
