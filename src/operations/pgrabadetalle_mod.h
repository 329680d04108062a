// The operation line store: adds one operation of a deed to PERDETA, numbered after the deed's
// highest line.
#pragma once

#include "operations/deed_key.h"
#include "operations/parcel_set.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "runtime/data/record_access.h"

namespace PGRABADETALLE_MOD {

// One operation line as operation entry hands it over.
struct Line
{
    operations::DeedKey deed;
    qint16 OperaNro = 0;
    QString OperaDescrip;
    Currency PDetAlic; // the rate in percent
    Currency PDetBImp;
    qint16 PDetCantAno = 0;
    Date PDetFecInst = EmptyDate;
    Date PDetFecVen = EmptyDate;
    Currency PDetImpCalc;
    Currency PDetImpDeu;
    Currency PDetImpSel;
    qint16 PDetLiqAno = 0; // the payment plan's year when PDetNoPerc is 2
    qint32 PDetLiqNro = 0; // the payment plan's number when PDetNoPerc is 2
    qint16 PDetMasDe = 0;
    qint16 PDetNoPerc = 0;
    QString PDetPercibe;
    Currency PDetPorExe;
    qint16 PDetSujeto = 0;
    qint16 PDetTipExe = 0;
    qint16 OperaTipo = 0;
    Currency PDetValFis;
    QString PDetProvin;
    Currency Operaimpfijo2; // not stored
    QString OperaCalculo; // becomes " " for every code but 9999
    qint32 PDetResNro = 0;
    qint16 PDetResAno = 0;
    qint16 PDetOtorga = 0; // the grantors of an operation that counts them, else 0
    qint16 PDetPartidas = 0; // 1: the valuation is the deed's parcels total, taken by the clerk
    deed_parcels::Taken parcels; // parcels taken and not stored yet, stored with a line on them
};

// Takes the deed's highest line number + 1 and inserts the line, both in one transaction, so two
// stations never take the same number; a stored header's line count and perceived total are
// counted again in the same transaction, as is, for a line that stands on the deed's parcels,
// the operation they are recorded for; parcels it took and holds are stored with it. A line on
// the parcels whose parcels changed since they were read is refused with ChangedMeanwhile. A
// failure is shown through the database error box and false comes back with status filled
// (nothing is stored); PDetNro receives the stored number.
bool Execute(Line &line, qint32 *PDetNro = nullptr, record_access::WriteStatus *status = nullptr);

} // namespace PGRABADETALLE_MOD
