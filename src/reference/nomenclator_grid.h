// The nomenclator list's grid: its 21 columns (code, texts, base, type, the yearly rates and
// amounts, real estate) with their pictures, and one row's values in that order and back.
#pragma once

#include "frame/panelgrid.h"
#include "reference/ptraenomencla_mod.h"

#include <QList>
#include <QString>

namespace nomenclator_grid {

inline const QString CodePicture = QStringLiteral("###0;-##0");
inline const QString AmountPicture = QStringLiteral("###0.00;-##0.00");
// Rates are fractions stored to four decimals (0.0075 for 0.75 %): every one of them shows.
inline const QString RatePicture = QStringLiteral("0.0000;-0.0000");
inline const QString DigitPicture = QStringLiteral("0");

QList<PanelGrid::Column> columns();
// The row of code OperaNro in column order.
QList<Variant> values(qint16 OperaNro, const PTRAENOMENCLA_MOD::OperaValues &v);
// A row read back; a row of fewer columns gives code 0 and empty values.
void read(const QList<Variant> &values, qint16 &OperaNro, PTRAENOMENCLA_MOD::OperaValues &v);

} // namespace nomenclator_grid
