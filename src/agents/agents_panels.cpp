/*
 * Registers the agent list, taxpayer and locality panels with the frame in one call.
 */
#include "agents/agents_panels.h"

#include "agents/wagentes.h"
#include "agents/wlocalidad.h"
#include "agents/wpadron.h"

namespace agents {

void registerPanels()
{
    registerAgentListPanels();
    registerTaxpayerPanels();
    registerLocalityPanels();
}

} // namespace agents
