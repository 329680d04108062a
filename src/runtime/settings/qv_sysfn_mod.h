// Whole-second sleeps and registry shortcuts of the runtime library.
#pragma once

#include "platform/values/variant.h"

#include <QString>
#include <QtGlobal>

namespace qv_sysfn_mod {

// Sleeps the thread (no window events meanwhile) and gives 0; gives 1 at once for a number
// below 0 or above 32768.
int SleepSeconds(qint32 seconds);

// The value at a key path with value name, through the registry stand-in.
QString ReadRegistryKey(const QString &sKey);
int WriteRegistryKey(const QString &sKey, const Variant &vValue);

} // namespace qv_sysfn_mod
