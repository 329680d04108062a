// What the declarations give the program's frame: the recomputation's progress shown in the main
// window's status bar.
#pragma once

namespace declarations {

void registerPanels();

} // namespace declarations
