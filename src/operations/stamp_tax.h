// The stamp-tax rules of one operation: each field exit of the operation entry panel works out
// the taxable base, the computed tax and the stamp tax from the values held at that moment.
#pragma once

#include "operations/operation_entry.h"

namespace stamp_tax {

using operations::OperationEntry;
using operations::Outcome;

inline constexpr qint16 TypedCode = 9999;

// The amount times a fraction (0.9, a percentage / 100), in double precision, back to four
// decimals with halves to the even digit.
Currency scaled(Currency amount, double fraction);
// The tax less the exemption percentage (above 100 counts as 100: never a negative tax).
Currency lessExemption(Currency tax, Currency percentage);

// The base the valuation gives for the code (1 to 6, 12 and 93 a share of it, any other code
// the valuation itself unless keepOthers); code 7 keeps its base, which the years rule sets.
void baseFromValuation(OperationEntry &e, bool keepOthers);
// Base times rate, the minimum, the exemption; the stamp tax takes it.
void rateStep(OperationEntry &e);
// The fixed amount less the exemption.
void fixedAmountRule(OperationEntry &e);
// Code 7: started blocks of ten years (none above 100) times a fifth of the valuation.
void yearsRule7(OperationEntry &e);
// Code 9: the years times a twentieth of the valuation.
void yearsRule9(OperationEntry &e);
// A quantity of fixed amounts: blocks of three before 2016 (one each above 60), one each from
// 2016.
void quantityRule(OperationEntry &e);
int quantityFactor(int quantity, const Date &deedDate);
int yearBlocks(int years);

// The field exits.
Outcome valuationExit(OperationEntry &e);
// For code 9999 the base is taxed at the typed rate, without minimum or exemption.
Outcome baseExit(OperationEntry &e);
// Subjects "Alcanzado" and "Exento Ambos" clear the exemption and recompute.
Outcome subjectExit(OperationEntry &e);
// An exemption above 100 % is refused with ExemptionTooHigh and the focus goes back to it.
Outcome exemptionExit(OperationEntry &e);
Outcome yearsExit(OperationEntry &e);
Outcome grantorsExit(OperationEntry &e);
// Code 9999: the calculation type chosen, the typed rate and fixed amount left.
Outcome calculationType9999(OperationEntry &e);
Outcome rate9999Exit(OperationEntry &e);
Outcome fixed9999Exit(OperationEntry &e);

// Code 9999: nothing for "No Gravada" and "Exenta", else the typed fixed amount, else the base
// times the typed rate; no minimum, no exemption.
void typedRule(OperationEntry &e);
// Runs the rule of the last exit that wrote the taxes again on the values now held (code 9999:
// typedRule); an exemption cleared back to 0 then gives the full tax again.
void recomputeLastRule(OperationEntry &e);

inline const QString ExemptionTooHigh
    = QStringLiteral("El % de Exención no puede ser mayor a 100!");

} // namespace stamp_tax
