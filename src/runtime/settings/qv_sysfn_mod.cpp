/*
 * Sleeps the thread for whole seconds after a range check, and passes registry reads and writes
 * straight to QVRegAcc, returning its result unchanged.
 */
#include "runtime/settings/qv_sysfn_mod.h"

#include <QThread>

namespace qv_sysfn_mod {

int SleepSeconds(qint32 seconds)
{
    // A count out of range returns 1 without sleeping.
    if (seconds < 0 || seconds > 32768)
        return 1;
    QThread::sleep(static_cast<unsigned long>(seconds));
    return 0;
}

} // namespace qv_sysfn_mod

#include "runtime/settings/qvregacc.h"

namespace qv_sysfn_mod {

QString ReadRegistryKey(const QString &sKey)
{
    return QVRegAcc::ReadRegKey(sKey);
}

int WriteRegistryKey(const QString &sKey, const Variant &vValue)
{
    return QVRegAcc::WriteRegKey(sKey, vValue);
}

} // namespace qv_sysfn_mod
