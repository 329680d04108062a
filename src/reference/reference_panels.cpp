#include "reference_panels.h"

#include "frame/qv_disp_mod.h"
#include "reference/pimportanomen_mod.h"
#include "reference/rnomencla_mod.h"
#include "reference/wconsultanomenclador.h"
#include "reference/wferiados.h"
#include "reference/wvencimientos.h"

namespace reference {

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
