/*
 * Registers the reference panels and import actions with the frame under names, each opener being
 * a lambda that starts the matching module.
 */
#include "reference_panels.h"

#include "frame/qv_disp_mod.h"
#include "reference/pimportanomen_mod.h"
#include "reference/rnomencla_mod.h"
#include "reference/wconsultanomenclador.h"
#include "reference/wferiados.h"
#include "reference/wvencimientos.h"

void registerNomenclatorPanels()
{
    // Opener for the nomenclator browser, started with opcion 1 and code 0.
    const auto browse = [] {
        qint16 opcion = 1;
        qint32 code = 0;
        WCONSULTANOMENCLADOR::QVObjDsp(opcion, code);
    };
    QV_DISP_MOD::registerOpener(QStringLiteral("WCONSULTANOMENCLADOR"), browse);
}

namespace reference {

// Registers the non-working-day, due-date and nomenclator panels, then the nomenclator import and
// RNOMENCLA under their own names.
void registerPanels()
{
    registerNonWorkingDayPanels();
    registerDueDatePanels();
    registerNomenclatorPanels();
    QV_DISP_MOD::registerOpener(
        QStringLiteral("PIMPORTANOMEN"), [] { PIMPORTANOMEN_MOD::Execute(); });
    QV_DISP_MOD::registerOpener(QStringLiteral("RNOMENCLA"), [] { RNOMENCLA_MOD::Execute(); });
}

} // namespace reference
