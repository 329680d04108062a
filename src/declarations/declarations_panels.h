// What the declarations give the program's frame: the recomputation's progress shown in the main
// window's status bar, and the recomputation the deed list runs when it closes.
#pragma once

namespace declarations {

void registerPanels();

} // namespace declarations
