// What the declarations give the program's frame: the recomputation's progress shown in the main
// window's status bar, the recomputation the deed list runs when it closes, and the declarations
// panel opened from the main panel and from the agent list.
#pragma once

namespace declarations {

void registerPanels();

} // namespace declarations
