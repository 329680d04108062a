// Registers what the deed entry panels open: operation entry and the operation view.
#pragma once

namespace deeds {

void registerPanels();

} // namespace deeds
