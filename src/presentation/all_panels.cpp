/*
 * Calls each subsystem's panel registration in turn, then hooks in the deed certificates and
 * registers the presentation subsystem's own panels last.
 */
#include "presentation/all_panels.h"

#include "agents/agents_panels.h"
#include "declarations/declarations_panels.h"
#include "deedlist/deedlist_panels.h"
#include "deeds/deeds_panels.h"
#include "presentation/deed_certificates.h"
#include "presentation/presentation_panels.h"
#include "reference/reference_panels.h"

namespace presentation {

void registerAllPanels()
{
    agents::registerPanels();
    reference::registerPanels();
    deeds::registerPanels();
    deedlist::registerPanels();
    declarations::registerPanels();
    registerDeedCertificates();
    registerPanels();
}

} // namespace presentation
