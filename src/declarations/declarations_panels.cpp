#include "declarations/declarations_panels.h"

#include "declarations/pactualdeclara_mod.h"
#include "deedlist/deedlist_links.h"
#include "frame/mainform.h"

namespace declarations {

void registerPanels()
{
    PACTUALDECLARA_MOD::setProgressSink([](const QString &text) {
        if (MainForm *main = MainForm::instance())
            main->setStatusText(3, text);
    });
    deedlist::links().recomputeDeclaration
        = [](const QString &agent, qint16 year, qint16 month, qint16 sequence) {
              PACTUALDECLARA_MOD::Execute(agent, year, month, sequence);
          };
}

} // namespace declarations
