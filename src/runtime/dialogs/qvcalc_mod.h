// Opens the calculator on a numeric field's value: a right click on a numeric field of a panel.
#pragma once

#include "platform/values/variant.h"

class QWidget;

namespace QVCALC_MOD {

// Reads the field's text as a number ("." as decimal point, empty as 0), lets the user compute
// and gives back the selected result, or the number read when the calculator was switched off.
// value takes the result too.
Variant PromptCalculator(Variant &value, QWidget *control = nullptr);
void ShowCalculator(Variant &value);

} // namespace QVCALC_MOD
