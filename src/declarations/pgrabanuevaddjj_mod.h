// Creates the declaration of an agent's period: the row with its key, period text and number and
// due date; the counters and amounts come with the first recomputation.
#pragma once

#include "platform/values/date.h"

#include <QString>

namespace PGRABANUEVADDJJ_MOD {

enum class Result {
    Created, // the row was stored
    Exists, // a declaration with this key is stored already: it was left as it was, nothing shown
    Failed, // refused or not stored; the user was told why
};

// A sequence the period text cannot hold (above 9) is refused with the sequence message.
[[nodiscard]] Result Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, const Date &DecFecVenc);

} // namespace PGRABANUEVADDJJ_MOD
