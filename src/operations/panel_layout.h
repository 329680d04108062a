// What the operation entry rules decide about the panel's controls (shown, locked, caption) and
// where the focus goes next, so the rules stay free of widgets and the panel only applies them.
#pragma once

#include <QHash>
#include <QString>

namespace operations {

struct ControlState
{
    bool visible = true;
    bool locked = false;
    QString caption; // empty: the caption the panel was designed with
};

class PanelLayout
{
public:
    void show(const QString &control) { m_controls[control].visible = true; }
    void hide(const QString &control) { m_controls[control].visible = false; }
    void lock(const QString &control) { m_controls[control].locked = true; }
    void unlock(const QString &control) { m_controls[control].locked = false; }
    void setCaption(const QString &control, const QString &caption)
    {
        m_controls[control].caption = caption;
    }

    bool isVisible(const QString &control) const { return m_controls.value(control).visible; }
    bool isLocked(const QString &control) const { return m_controls.value(control).locked; }
    QString caption(const QString &control) const { return m_controls.value(control).caption; }

    // Every control a rule has touched, by object name.
    const QHash<QString, ControlState> &controls() const { return m_controls; }

private:
    QHash<QString, ControlState> m_controls;
};

// What the panel does after a rule has run: the focus move, a refresh, or closing.
struct Outcome
{
    QString focus; // object name of the control to focus, empty for none
    bool refresh = false;
    bool close = false;
};

} // namespace operations
