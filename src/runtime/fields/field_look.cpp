/*
 * Switches an entry field between its editable and read-only looks and measures field widths.
 * Going read-only, showReadOnlyState stores the field's own base colour and focus policy as
 * dynamic properties, paints the base with the window colour and takes the focus away. Going back,
 * it restores both and clears the properties. A second call in the same state therefore never
 * overwrites the stored originals.
 */
#include "runtime/fields/field_look.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

#include <algorithm>

namespace field_look {

namespace {
const char *const EditableBase = "kolvaEditableBase";
const char *const EditableFocus = "kolvaEditableFocus";
const char *const SelectionWatched = "kolvaSelectionWatched";

// A selection in a field that cannot take the focus looks like the focus: it is dropped.
void dropSelectionWhenLocked(QLineEdit &edit)
{
    // The property guards against connecting the same lambda again on every repeated call.
    if (edit.property(SelectionWatched).toBool())
        return;
    edit.setProperty(SelectionWatched, true);
    QLineEdit *e = &edit;
    QObject::connect(e, &QLineEdit::selectionChanged, e, [e] {
        if (e->isReadOnly() && !e->hasFocus() && e->hasSelectedText())
            e->deselect();
    });
}

} // namespace

void showReadOnlyState(QLineEdit &edit)
{
    const bool remembered = edit.property(EditableBase).isValid();
    QPalette p = edit.palette();
    if (edit.isReadOnly()) {
        if (!remembered) {
            edit.setProperty(EditableBase, p.color(QPalette::Active, QPalette::Base));
            edit.setProperty(EditableFocus, int(edit.focusPolicy()));
        }
        for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            p.setColor(group, QPalette::Base, p.color(group, QPalette::Window));
        edit.setPalette(p);
        edit.setFocusPolicy(Qt::NoFocus);
        dropSelectionWhenLocked(edit);
        if (!edit.hasFocus())
            edit.deselect();
    } else if (remembered) {
        const QColor base = edit.property(EditableBase).value<QColor>();
        for (auto group : { QPalette::Active, QPalette::Inactive })
            p.setColor(group, QPalette::Base, base);
        edit.setPalette(p);
        edit.setFocusPolicy(Qt::FocusPolicy(edit.property(EditableFocus).toInt()));
        edit.setProperty(EditableBase, QVariant());
        edit.setProperty(EditableFocus, QVariant());
    }
}

int widthForCharacters(const QWidget &field, int characters)
{
    const QFontMetrics fm(field.font());
    const int capitals = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // The width per character is the average capital, rounded up, or the width of '0' when that is
    // wider: capitals totalling 260 px give 10 px, so 8 characters take 80 px plus one space and
    // 10 px of margin.
    const int perChar = std::max((capitals + 25) / 26, fm.horizontalAdvance(QLatin1Char('0')));
    // The frame and the text margins of an entry field.
    return perChar * characters + fm.horizontalAdvance(QLatin1Char(' ')) + 10;
}

} // namespace field_look
