/*
 * Keeps one process-wide pair of separators; current returns it by value, set replaces it, and
 * setFromSystem fills it from the system locale.
 */
#include "runtime/settings/regional.h"

#include <QLocale>

namespace regional {

namespace {
Separators g_separators;
}

Separators current()
{
    return g_separators;
}

void set(Separators s)
{
    g_separators = s;
}

void setFromSystem()
{
    const QLocale system = QLocale::system();
    Separators s;
    // When the locale gives empty text, the default separator is kept.
    s.decimal = system.decimalPoint().isEmpty() ? QLatin1Char('.') : system.decimalPoint().at(0);
    s.group = system.groupSeparator().isEmpty() ? QLatin1Char(',') : system.groupSeparator().at(0);
    set(s);
}

} // namespace regional
