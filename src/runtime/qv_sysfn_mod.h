// Whole-second sleeps of the runtime library.
#pragma once

#include <QtGlobal>

namespace qv_sysfn_mod {

// Sleeps the thread (no window events meanwhile) and gives 0; gives 1 at once for a number
// below 0 or above 32768.
int SleepSeconds(qint32 seconds);

} // namespace qv_sysfn_mod
