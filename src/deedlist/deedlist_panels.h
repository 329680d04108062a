// The deed list made known to the program: the deed entry panels it opens for a new deed and for
// a deed of the list.
#pragma once

namespace deedlist {

void registerPanels();

} // namespace deedlist
