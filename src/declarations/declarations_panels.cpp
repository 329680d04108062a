#include "declarations/declarations_panels.h"

#include "declarations/pactualdeclara_mod.h"
#include "frame/mainform.h"

namespace declarations {

void registerPanels()
{
    PACTUALDECLARA_MOD::setProgressSink([](const QString &text) {
        if (MainForm *main = MainForm::instance())
            main->setStatusText(3, text);
    });
}

} // namespace declarations
