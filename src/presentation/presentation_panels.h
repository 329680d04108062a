// What the presentation subsystem gives the program: the certificate printout and the
// advance-payments panel to the deed list, and the presentation panel to the declarations.
#pragma once

namespace presentation {

void registerPanels();

} // namespace presentation
