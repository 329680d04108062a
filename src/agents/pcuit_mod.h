// The CUIT check: decides by the modulo-11 check digit whether a tax identifier is well formed
// and, when it is not, tells the user why. Called when a CUIT field is left.
#pragma once

#include "platform/values/currency.h"

namespace PCUIT_MOD {

inline const QString CountMessage
    = QStringLiteral("Cantidad de Digitos de Cuit Invalidos - Verifique.!!!!!!");
inline const QString CheckDigitMessage
    = QStringLiteral("Digito Verificador Erroneo - Verifique.....!!!!");
inline const QString WrongCuitMessage
    = QStringLiteral("CUIT Erronea - Verifique Por Favor......!!!!!!!");

// flag becomes 1 when the CUIT is valid, else 0 after at most one message. The CUIT is never
// changed. Returns the flag as a bool.
bool Execute(const Currency &cuit, int &flag);

} // namespace PCUIT_MOD
