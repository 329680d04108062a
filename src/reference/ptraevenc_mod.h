// Answers the presentation due date of an agent's monthly period, by the agent's due-day group,
// for the creation of a monthly declaration.
#pragma once

#include "platform/values/date.h"

#include <QString>

namespace PTRAEVENC_MOD {

// True with VenFecha set when the due-date table holds a date for the year, the month and the
// agent's due-day group. Otherwise VenFecha is the empty date and the user has been told why:
// "Agente sin Fecha Vencimiento!" (unknown agent, or no group) or
// "No encuentra Fecha Vencimiento!" (no date for that period and group).
bool Execute(const QString &MaeAgente, const qint16 &VenAno, const qint16 &VenMes, Date &VenFecha);

} // namespace PTRAEVENC_MOD
