// Registers the openers of every subsystem with the frame, from the lowest up, as the program
// does at start; the tests that drive the whole program call it too. It lives on the top floor
// because it names every subsystem below.
#pragma once

namespace presentation {

void registerAllPanels();

} // namespace presentation
