// Looks an operation code up in the operations nomenclator, for operation entry and the
// operation view: its texts, type, base percentage and the rate, minimum and fixed amount of
// every validity period.
#pragma once

#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>

namespace PTRAENOMENCLA_MOD {

// One nomenclator row as handed back; rates are fractions (0.015 = 1.5 %).
struct OperaValues
{
    Currency OperaAlic; // before 2015
    Currency OperaBaseImp;
    QString OperaCalculo;
    QString OperaConcepto;
    QString OperaDescrip;
    Currency OperaImpFijo; // before 2015
    Currency OperaMinimo; // before 2015
    QString OperaNorma1;
    QString OperaNorma2;
    qint16 OperaTipo = 0; // 1 "Gravada", 2 "No Gravada", 3 "Exenta"
    Currency OperaAlic2015;
    Currency OperaFijo2015;
    Currency OperaMin2015;
    Currency OperaAlic2016;
    Currency OperaFijo2016;
    Currency OperaMin2016;
    Currency OperaAlic2017;
    Currency OperaFijo2017;
    Currency OperaMin2017;
    qint16 OperaInmue = 0; // 1 when the operation carries real-estate parcels

    bool operator==(const OperaValues &) const = default;
};

// The code that stands for an operation outside the nomenclator, whose values the agent types.
inline constexpr qint16 TypedOperation = 9999;

// True when OPERA holds the code. For any found code but 9999 every member of values takes the
// row's value (a Null as 0 or the empty text); for 9999, and for a code that is not there,
// values keeps what the caller put in it. A database error counts as not found.
bool Execute(const qint16 &OperaNro, OperaValues &values);

// The rate, fixed amount and minimum in force on a deed date: the base columns before
// 1 January 2015, then the columns of 2015, 2016 and 2017 from the first day of each year.
struct PeriodValues
{
    Currency alic;
    Currency fijo;
    Currency minimo;

    bool operator==(const PeriodValues &) const = default;
};
PeriodValues valuesInForce(const OperaValues &values, const Date &deedDate);

} // namespace PTRAENOMENCLA_MOD
