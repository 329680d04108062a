#include "deedlist/deedlist_panels.h"

#include "deedlist/deedlist_links.h"

namespace deedlist {

void registerPanels()
{
    // The deed entry panels are wired here once they exist; until then the list answers
    // "Opcion no disponible" for them.
    (void)links();
}

} // namespace deedlist
