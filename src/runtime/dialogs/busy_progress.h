// A progress window for work that may take more than a moment (an import of a long file): it
// appears only once the work has lasted a while, and the window system keeps running meanwhile
// so the program repaints. Procedures tick it; they never touch the window.
#pragma once

#include <QString>

namespace busy_progress {

// While a scope lives, tick() keeps the program responsive and shows the window when the work
// lasts longer than the delay. Scopes nest; the innermost one is ticked.
class Scope
{
public:
    explicit Scope(const QString &text);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    bool windowShown() const;

private:
    friend void tick();
    void step();

    QString m_text;
    Scope *m_outer = nullptr;
    struct State;
    State *m_state;
};

// A step of the work of the innermost scope; nothing when none is open.
void tick();

// How long the work runs before the window appears (tests shorten it).
void setDelayMs(int ms);

} // namespace busy_progress
