// Operation entry's instrument checks and save: the Provincial check, the instrument date
// against the deed date, today and its deadline in working days, and storing the line after the
// perceive question.
#pragma once

#include "operations/operation_host.h"

namespace operation_save {

using operations::OperationEntry;
using operations::OperationHost;
using operations::Outcome;

// Leaving the Provincial list: only "S" or "N" (or nothing) is kept.
Outcome provincialExit(OperationEntry &e);

// Leaving the instrument date with its typed text: a text that is no date gives "Fecha
// inválida" and the focus back to the field; otherwise the date is taken and checked.
Outcome instrumentDateLeft(OperationEntry &e, const QString &text);
// The checks of the instrument date now held: after the deed, after today (not code 88), and
// its deadline; each failure is shown and leaves its error state.
Outcome instrumentDateExit(OperationEntry &e);

// The error state of the values now on the panel (the deadline worked out again): the
// instrument's state (1 to 4), then 5 for a code that is refused, unknown or not the one whose
// values are held.
int lineState(OperationEntry &e);

// The save: the tax of the values on the panel worked out and shown, the line checked (a line
// without the value its code takes its tax from is refused naming that field; one on parcels
// changed since they were read is refused and the panel takes them as stored, before anything is
// asked), the agent asked whether that tax was perceived when there is tax, and exactly the line
// shown stored (with the deed's parcel sets confirmed). close is set when the line was stored;
// otherwise the panel stays open with the reason shown (and all else as it was but the parcels).
Outcome save(OperationEntry &e, OperationHost &host);

// The save's message for an error state (state 3 with the days late).
QString stateMessage(const OperationEntry &e, int state);

inline const QString NotStored = QStringLiteral("No Graba!");
inline const QString NotStoredAfterQuestion = QStringLiteral("No Graba");
inline const QString AskProvincial = QStringLiteral("Ingrese si es Provincial! (S/N)");
inline const QString TypeSOrN = QStringLiteral("Debe Ingresar S ó N");

} // namespace operation_save
