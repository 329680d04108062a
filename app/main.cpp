#include "agents/agents_panels.h"
#include "declarations/declarations_panels.h"
#include "deedlist/deedlist_panels.h"
#include "deeds/deeds_panels.h"
#include "frame/qv_disp_mod_main.h"
#include "presentation/deed_certificates.h"
#include "presentation/presentation_panels.h"
#include "reference/reference_panels.h"

int main(int argc, char **argv)
{
    agents::registerPanels();
    reference::registerPanels();
    deeds::registerPanels();
    deedlist::registerPanels();
    declarations::registerPanels();
    presentation::registerDeedCertificates();
    presentation::registerPanels();
    return QV_DISP_MOD::Main(argc, argv);
}
