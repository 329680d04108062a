// What the deed list calls in the presentation subsystem: the certificate's printed mark (and,
// once they exist, the certificate printout and the advance-payments panel).
#pragma once

namespace presentation {

void linkDeedList();

} // namespace presentation
