// A monthly declaration as its deeds see it: its period text ("2026/11-2") and whether a later
// sequence of the same month has replaced it. A replaced declaration is history: its deeds are
// read-only, and the work goes on in the month's latest sequence.
#pragma once

#include "platform/db/database.h"

#include <QString>

namespace declaration_period {

// "2016/03-0": the year in four characters, the two month digits, the sequence digit.
QString periodText(qint16 DecAno, qint16 DecMes, qint16 DecSec);

// The period text of the month's latest declaration when its sequence is above DecSec; empty
// when the declaration is the latest (or the month has none). False with the error when the
// declarations could not be read.
bool replacedBy(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, QString *latest, db::DbError *error);

// What the user is told when a change to a replaced declaration's deeds is refused.
QString replacedMessage(const QString &latest);

// Asked before every action that changes the declaration's deeds, on the application's
// database: true when it may go on. Otherwise the user was told the declaration to work in (or
// why the declarations could not be read), and nothing may change.
bool mayChangeDeeds(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

} // namespace declaration_period
