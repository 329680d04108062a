// The values of one operation being entered on the operation entry panel, as the stamp-tax
// rules, the code gate and the save read and write them; the panel binds its fields to these.
#pragma once

#include "operations/deed_key.h"
#include "operations/panel_layout.h"
#include "operations/parcel_set.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>

namespace operations {

// The error state the save reads: 0 none, then the reasons a line is not stored.
enum ErrorState {
    NoError = 0,
    InstrumentAfterDeed = 1,
    InstrumentAfterToday = 2,
    InstrumentLate = 3,
    NoInstrumentDate = 4,
    UnknownCode = 5,
    NoDescription = 6,
    NoCalculationText = 7,
};

struct OperationEntry
{
    // The deed, as the deed panel passed it.
    DeedKey deed;
    Date PCabFecha = EmptyDate;

    // The code and the nomenclator values in force on the deed date (rates as fractions).
    qint16 OperaNro = 0;
    Currency OperaAlic;
    Currency OperaBaseImp;
    QString OperaCalculo;
    QString OperaDescrip;
    Currency OperaImpFijo;
    Currency OperaMinimo;
    qint16 OperaTipo = 0;
    qint16 OperaInmue = 0;

    // The typed values.
    QString Operadescrip2;
    QString PDetProvin = QStringLiteral("S");
    Date PDetFecInst = EmptyDate;
    qint16 PDetSujeto = 0;
    qint16 PDetTipExe = 0;
    qint32 PDetResNro = 0;
    qint16 PDetResAno = 0;
    Currency PDetPorExe;
    Currency PDetValFis;
    qint16 PDetCantAno = 0;
    qint16 PDetMasDe = 0;
    Currency PDetBImp;
    qint16 Xotorga = 0;
    Currency Pdetalic2; // 9999: the rate in percent
    qint16 Operatipo2 = 0;
    Currency Operaimpfijo2;

    // The worked-out values.
    Currency PDetAlic; // the rate in percent, as shown
    Currency PDetImpCalc;
    Currency PDetImpSel;
    // The tax of the values held went beyond the range of money: nothing may be stored.
    bool taxOverflow = false;

    // Parcels, instrument deadline and error state.
    Currency PPadTotal;
    int parcelsTaken = 0;
    // The valuation and base on the panel are the parcels total.
    bool valuationFromParcels = false;
    // Parcels taken and not stored yet: they are stored with this line.
    deed_parcels::Taken taken;
    // The deed's parcels already stand behind a stored line: for the code asked about, whether
    // the clerk took their total or types the valuation.
    enum class SharedParcels { NotAsked, None, Taken, Typed };
    SharedParcels sharedParcels = SharedParcels::NotAsked;
    qint16 sharedParcelsCode = 0;
    Date PDetFecVen = EmptyDate;
    qint32 daysLate = 0;
    int provincialChecked = 0;
    int errorState = NoError;
    // The code accepted in the code field (9999 once the typed group is open), 0 while the field
    // holds a code not accepted; and the code whose values and fields the panel shows, which a
    // refused code leaves in place.
    qint16 acceptedCode = 0;
    qint16 shownCode = 0;
    Date today = EmptyDate;

    // The perceive dialog's answers.
    int Avisa = 0;
    QString PDetPercibe;
    qint16 PDetNoPerc = 0;
    qint32 PDetLiqNro = 0;
    qint16 PDetLiqAno = 0;
    Currency PDetImpDeu;

    PanelLayout layout;
};

} // namespace operations
