#include "deeds/deeds_panels.h"

#include "deeds/deed_panel.h"
#include "operations/wnuevaopera.h"
#include "operations/wvisualizaopera.h"

namespace deeds {

void registerPanels()
{
    setOperationOpeners(
        [](const operations::DeedKey &deed, Date PCabFecha) {
            WNuevaOperaParams p { deed, PCabFecha, QString() };
            WNUEVAOPERA::QVObjDsp(p);
        },
        [](const operations::DeedKey &deed, qint32 PDetNro, Date PCabFecha) {
            WVisualizaOperaParams p { deed, PDetNro, PCabFecha };
            WVISUALIZAOPERA::QVObjDsp(p);
        });
}

} // namespace deeds
