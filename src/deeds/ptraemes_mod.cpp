/*
 * Fills name from a fixed table when the month is between 1 and 12. twoDigits formats month + 100
 * as three digits and keeps the last two: 9 gives "109", then "09".
 */
#include "deeds/ptraemes_mod.h"

#include "runtime/format/qv_stdfu_mod.h"

namespace PTRAEMES_MOD {

void Execute(qint16 month, QString &name, QString &twoDigits)
{
    static const char *const names[] = { "ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO",
        "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE" };
    if (month >= 1 && month <= 12)
        name = QString::fromLatin1(names[month - 1]);
    twoDigits = qv_stdfu_mod::NumToText(Variant::longValue(month + 100), 3, 0).mid(1, 2);
}

} // namespace PTRAEMES_MOD
