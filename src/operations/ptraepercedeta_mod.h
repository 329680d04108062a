// Reads one stored operation line of a deed back for the operation view.
#pragma once

#include "operations/deed_key.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

namespace PTRAEPERCEDETA_MOD {

// The line's values as the view shows them.
struct StoredLine
{
    qint16 PDetOperaNro = 0;
    Currency PDetAlic; // the rate in percent, as stored with the line
    Currency PDetBImp;
    qint16 PDetCantAno = 0;
    Date PDetFecInst = EmptyDate;
    Currency PDetImpCalc;
    Currency PDetImpSel;
    qint16 PDetMasDe = 0;
    Currency PDetPorExe;
    qint16 PDetResAno = 0;
    qint32 PDetResNro = 0;
    qint16 PDetSujeto = 0;
    qint16 PDetTipExe = 0;
    Currency PDetValFis;
    QString PDetProvin;
    QString PDetOperaDesc;
    QString PDetOperaCalc;
    qint16 PDetOtorga = 0; // the grantors of a code that counts them, else 0
};

// Fills line from the deed's line PDetNro (Null fields as 0, empty or the empty date) and
// returns true; a line that is not stored leaves line as it was and returns false, as does a
// read that fails, which is shown.
bool Execute(const operations::DeedKey &deed, qint32 PDetNro, StoredLine &line);

} // namespace PTRAEPERCEDETA_MOD
