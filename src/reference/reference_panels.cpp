#include "reference_panels.h"

namespace reference {

void registerPanels()
{
    // The import entries answer "Opcion no disponible" until their panels are wired.
}

} // namespace reference
