// The stamp tax of one operation, worked out by one function from the values on the operation
// entry panel as they stand (the code's nomenclator row in force on the deed date and the values
// that code shows), never from the order in which the fields were filled; and the field exits,
// which keep only their own side effects (clearing dependent values, focus moves) and then show
// the tax again.
#pragma once

#include "operations/operation_entry.h"

namespace stamp_tax {

using operations::OperationEntry;
using operations::Outcome;

inline constexpr qint16 TypedCode = 9999;

// Which of the values the tax is worked out from an accepted code shows, and so uses.
struct CodeFields
{
    bool valuation = false; // the fiscal valuation
    bool base = false; // the base, typed
    bool rate = false;
    bool years = false; // "Cant Años": codes 7 and 9
    bool quantity = false; // "Cantidad": codes 42 and 140 on deeds from 2015
    bool moreThan = false; // "Más de": code 9
    bool grantors = false; // "Cant Otorgantes": codes 20 and 22
    bool subject = false; // the subject and its exemption
    bool fixedCode = false; // a code of fixed amounts, its tax captioned "Importe Fijo"
};
CodeFields fieldsOf(int code, int operaTipo, const Date &deedDate);
// Codes whose screen shows the valuation (code 8 and the fixed-amount codes among them then
// hide it again), and the codes of fixed amounts.
bool isValuationCode(int code);
bool isFixedAmountCode(int code);
// The caption of a code's valuation: code 111 takes it as its base.
QString valuationCaption(int code);
// The caption of a code's typed base: the codes taxed on the greater value call it so.
QString baseCaption(int code);
// The caption of the field a code's panel puts the deed's parcels total in: the valuation where
// the panel shows it, else the base it shows.
QString totalCaption(int code, int operaTipo);

// What the panel shows of the tax.
struct TaxResult
{
    bool computed = false; // false: no accepted code, nothing worked out
    bool overflow = false; // an amount beyond the range of money: nothing may be stored
    Currency PDetBImp;
    Currency PDetAlic; // the rate in percent, as shown (9999: the typed rate)
    Currency PDetImpCalc;
    Currency PDetImpSel;
    QString caption; // of Tit_impcalculado
    bool baseLocked = false; // by a fixed amount, the nomenclator's or the typed one
    bool typedRateLocked = false; // 9999: by the typed fixed amount
};

// The tax of the values now held.
TaxResult compute(const OperationEntry &e);

// The typed values a tax is taken from.
enum class TaxValue { None, Valuation, Base, Years, Quantity, Grantors, TypedRate };
// The value the code takes its tax from that the entry holds as 0; None when each is there or
// the tax is 0 for a stated reason (a code or typed type without tax, a full exemption).
TaxValue missingValue(const OperationEntry &e);
// Works the tax out and writes it into the entry with its caption and locks; false on an
// overflow, when both taxes show 0 and the entry is marked so that the save refuses.
bool apply(OperationEntry &e);

// The amount times a fraction (0.9, a percentage / 100), in double precision, back to four
// decimals with halves to the even digit.
Currency scaled(Currency amount, double fraction);
// The tax less the exemption percentage, (tax × percentage) / 100 worked in that order (above
// 100 counts as 100: never a negative tax).
Currency lessExemption(Currency tax, Currency percentage);
// Code 7: started blocks of ten years (0 years one block; none above 100).
int yearBlocks(int years);
// A quantity of fixed amounts: blocks of three before 2016 (one each above 60), one each from
// 2016.
int quantityFactor(int quantity, const Date &deedDate);
// The grantors of an operation line: the count it was stored with; for a line stored without one
// (older files), its tax over the fixed amount per grantor of the deed's year (PCabAno), 100 from
// 2015 and 10 before, to the nearest whole number, halves to even.
qint64 grantorCount(qint16 PDetOtorga, Currency PDetImpSel, qint16 PCabAno);

// The field exits: each keeps its own side effect, then shows the tax of the values now held;
// an amount beyond the range of money is told with TaxOverflow and the focus goes back.
Outcome valuationExit(OperationEntry &e);
Outcome baseExit(OperationEntry &e);
// Subjects "Alcanzado" and "Exento Ambos" clear the exemption and its resolution.
Outcome subjectExit(OperationEntry &e);
// An exemption above 100 % is refused with ExemptionTooHigh and the focus goes back to it.
Outcome exemptionExit(OperationEntry &e);
Outcome yearsExit(OperationEntry &e);
Outcome grantorsExit(OperationEntry &e);
// Code 9999: the calculation type chosen ("No Gravada" and "Exenta" clear what was typed), the
// typed rate and the typed fixed amount (which clears base and rate).
Outcome calculationType9999(OperationEntry &e);
Outcome rate9999Exit(OperationEntry &e);
Outcome fixed9999Exit(OperationEntry &e);

// The tax shown again after a side effect of the field named (focus back to it on overflow).
Outcome showTax(OperationEntry &e, Outcome out, const QString &field);

inline const QString TaxOverflow
    = QStringLiteral("El impuesto calculado excede el rango de los importes.");
inline const QString ExemptionTooHigh
    = QStringLiteral("El % de Exención no puede ser mayor a 100!");

} // namespace stamp_tax
