// What a correction of a deed's parcels tells the clerk about the lines that take their total:
// the question before they change, the perceive question asked again, why they cannot follow.
#pragma once

#include "operations/deed_parcels.h"

namespace deed_parcels {

// What the clerk is asked before a correction changes stored lines: each line with its
// valuation and tax as they are and as they become, and the lines whose perceive question is to
// be answered again.
QString followQuestion(const QList<Follower> &followers);
// Told before the perceive question is asked again for a follower.
QString answerAgain(const Follower &follower);

// The lines that take the parcels' total cannot follow a total of 0.
QString noTotalLeft(const QList<StandingLine> &lines);
// A line whose code is no longer in the nomenclator cannot follow a new total.
QString notInNomenclator(qint16 code);

} // namespace deed_parcels
