// The panels of the agents, the taxpayer roll and the localities, made known to the frame so the
// main panel and the menus can open them by name.
#pragma once

namespace agents {

void registerPanels();

} // namespace agents
