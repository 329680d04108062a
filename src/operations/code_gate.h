// Operation entry's start and code exit: which codes are refused or not valid on the deed date,
// the nomenclator values in force on the deed date, which fields show with which captions, and
// when the deed's parcels are asked for; with the exits of the subject and exemption lists.
#pragma once

#include "operations/operation_host.h"
#include "reference/ptraenomencla_mod.h"

#include <functional>

namespace code_gate {

using operations::OperationEntry;
using operations::OperationHost;
using operations::Outcome;

// The nomenclator lookup the code exit calls (PTRAENOMENCLA_MOD::Execute unless a test says).
using Lookup = std::function<bool(const qint16 &, PTRAENOMENCLA_MOD::OperaValues &)>;

// Codes the panel refuses whatever the nomenclator holds.
bool isRefusedCode(int code);
// Codes whose panel asks for the number of grantors.
bool asksGrantors(int code);

// The nomenclator row's values in force on the entry's deed date become the entry's.
void takeNomenclatorValues(OperationEntry &e, const PTRAENOMENCLA_MOD::OperaValues &v);

// The panel opens: every value but the deed reset (Provincial "S"), the deed date without its
// time, today taken (the panel takes it again at each refresh), the fields a code decides hidden.
void start(OperationEntry &e, const Date &today);

// Leaving the code field. A refused or unknown code sets the error state 5 and keeps the panel
// open; a code not valid on the deed date asks for the panel to close. An accepted code other
// than the one shown clears the values of the fields it hides; a real-estate code takes the
// deed's parcels; then the tax of the values held is shown.
Outcome codeExit(OperationEntry &e, OperationHost &host, const Lookup &lookup = {});

// The question when the deed's parcels already stand behind the stored line of storedCode:
// whether this line takes their total as its valuation (caption: the valuation's, as shown).
QString sharedParcelsQuestion(qint16 storedCode, Currency total, const QString &caption);

// The status bar's "BI:" while the valuation on the panel is the deed's parcels total, else
// empty.
QString baseStatus(const OperationEntry &e);

// Clicking the subject list shows the exemption group for the exempt subjects.
Outcome subjectClick(OperationEntry &e);
// Clicking the exemption kind: a resolution is typed, else the percentage.
Outcome exemptionKindClick(OperationEntry &e);
Outcome resolutionYearExit(OperationEntry &e);
// Leaving the typed description of a 9999 operation.
Outcome typedDescriptionExit(OperationEntry &e);

inline const QString RefusedCode = QStringLiteral("No existe Código de Operación");
inline const QString UnknownCode = QStringLiteral("No existe Código!");
inline const QString TypeDescription
    = QStringLiteral("Ingrese Descripción de la Operación y Base de Cálculo");

} // namespace code_gate
