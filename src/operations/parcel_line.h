// The rules of the parcel line form: the reference valuation from the property kind and the
// fiscal valuation, the line's base from the largest value and the undivided share, the checks
// of a line before it is stored.
#pragma once

#include "operations/pgrabadatospadron_mod.h"

#include <functional>

namespace parcel_line {

using PGRABADATOSPADRON_MOD::ParcelLine;

// "R" or "U", without trailing blanks.
bool kindValid(const ParcelLine &l);

// Leaving the fiscal valuation: the reference valuation is three times it for a rural property,
// twice for an urban one; a wrong kind or no valuation is told.
void valuationLeft(ParcelLine &l);
// Leaving the share: the base is the share of the larger of the reference valuation and the
// price, then the nomenclator's base percentage when above 0; no share is told.
void shareLeft(ParcelLine &l, Currency OperaBaseImp);
// Leaving the kind list: only "R" or "U".
void kindLeft(const ParcelLine &l);

// The save's base: the reference valuation worked out again from the kind and the valuation now
// held, then the share of the largest of it, the valuation and the price.
void recompute(ParcelLine &l, Currency OperaBaseImp);

// The save: the line's values worked out again, then every check, each failure told (display
// runs before each message); "No Graba" when any failed. True when the line may be stored.
bool accept(ParcelLine &l, Currency OperaBaseImp, const std::function<void()> &display = {});

inline const QString WrongKind = QStringLiteral("Debe ingresar Tipo Inmueble R ó U");
inline const QString WrongKindShort = QStringLiteral("Debe ingresar R ó U");
inline const QString NoValuation = QStringLiteral("Debe Ingresar Valuación Fiscal!");
inline const QString NoShare = QStringLiteral("No tiene Parte Indivisa");
inline const QString NotStored = QStringLiteral("No Graba");

} // namespace parcel_line
