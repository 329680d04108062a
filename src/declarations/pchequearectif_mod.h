// A rectification may not declare less to deposit than the declaration it follows.
#pragma once

#include "platform/values/currency.h"

#include <QString>

namespace PCHEQUEARECTIF_MOD {

// errorFlag = 1 when the amount is below DecMontoDepositar of sequence DecSec - 1 (0 when that
// row is missing), with "No puede declarar monto menor a la Declaración original o anterior
// retificativa!"; an equal amount passes. Only the immediately preceding sequence is compared.
// A read failure is shown and also gives 1, since the check could not be made. Returns
// errorFlag == 0.
bool Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec,
    const Currency &amount, qint16 &errorFlag);

inline const QString SmallerAmountMessage = QStringLiteral(
    "No puede declarar monto menor a la Declaración original o anterior retificativa!");

} // namespace PCHEQUEARECTIF_MOD
