#include "declarations/declarations_panels.h"

#include "agents/wagentes.h"
#include "declarations/pactualdeclara_mod.h"
#include "declarations/wdeclaracionmensual.h"
#include "deedlist/deedlist_links.h"
#include "frame/mainform.h"
#include "frame/qv_disp_mod.h"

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
    // The main panel opens the declarations for the user to choose the agent; the agent list
    // opens them for its agent.
    QV_DISP_MOD::registerOpener(QStringLiteral("WDECLARACIONMENSUAL"), [] {
        qint16 forma = 1;
        QString agent;
        WDECLARACIONMENSUAL::QVObjDsp(forma, agent);
    });
    agents::setDeclarationsOpener(
        [](qint16 &forma, QString &agent) { WDECLARACIONMENSUAL::QVObjDsp(forma, agent); });
}

} // namespace declarations
