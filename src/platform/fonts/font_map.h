// The one table of font names: the faces the program's forms and reports ask for, and the free
// faces installed in their place (Carlito for Calibri, DejaVu Sans for Tahoma and MS Sans Serif).
#pragma once

#include <QFont>
#include <QString>

namespace fonts {

// The family to use for a face name as the program writes it; unknown names pass unchanged, an
// empty name gives the default face.
QString family(const QString &name);

// A font of that face, bold and italic as asked, with no hinting so that positions measured on
// one device hold on another.
QFont font(const QString &name, bool bold = false, bool italic = false);

// Registers the table with Qt, so widgets that name an old face get its stand-in too.
void installSubstitutions();

} // namespace fonts
