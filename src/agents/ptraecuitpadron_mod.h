// Turns a roll number into the taxpayer's identification number and name, for the deed entry
// panels after the user picked a taxpayer from the roll.
#pragma once

#include "platform/values/currency.h"

#include <QString>

namespace PTRAECUITPADRON_MOD {

// When a taxpayer has that number, PadronCuitCont and PadronNomCont (as stored) receive its
// values and the result is true; otherwise both keep what the caller put in them.
bool Execute(const qint16 &PadronNro, Currency &PadronCuitCont, QString &PadronNomCont);

} // namespace PTRAECUITPADRON_MOD
