// The panels of the reference tables (due dates, non-working days, nomenclator), made known to
// the frame so the main panel and the menus can open them by name.
#pragma once

namespace reference {

void registerPanels();

} // namespace reference
