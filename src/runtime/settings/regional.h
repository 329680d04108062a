// The regional number separators of the desktop. The application sets them from the system
// locale at start; tests set them to check both "," and "." as decimal separator. Texts handed
// to the rest of the program always use "." as decimal point whatever is set here.
#pragma once

#include <QChar>

namespace regional {

struct Separators
{
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
};

Separators current();
void set(Separators s);
// Reads the separators of the system locale.
void setFromSystem();

// Sets the separators for one scope and puts the old ones back at its end (tests).
class ScopedSeparators
{
public:
    explicit ScopedSeparators(Separators s)
        : m_old(current())
    {
        set(s);
    }
    ~ScopedSeparators() { set(m_old); }
    ScopedSeparators(const ScopedSeparators &) = delete;
    ScopedSeparators &operator=(const ScopedSeparators &) = delete;

private:
    Separators m_old;
};

} // namespace regional
