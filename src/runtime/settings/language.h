// The language of the program's windows: Qt's own texts (file dialogs, calendar, standard
// buttons) in Spanish and the names of months and days of Spanish (Argentina), whatever the
// machine's locale. Numbers keep the separators of the regional settings (see regional.h).
#pragma once

namespace language {

// False when Qt's Spanish translations are not installed: its texts then stay in English.
bool useSpanish();
// Qt's texts and the default locale as they were before (tests).
void useDefault();

} // namespace language
