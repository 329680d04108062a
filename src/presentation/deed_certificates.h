// Lets the deed entry panels give a saved deed its certificate: the deeds lie below the
// certificate numbering, so the program hands it to them at start-up.
#pragma once

namespace presentation {

void registerDeedCertificates();

} // namespace presentation
