// The deed list made known to the program: the deed entry panels it opens.
#pragma once

namespace deedlist {

void registerPanels();

} // namespace deedlist
