// How an entry field looks: a read-only field shows the platform's read-only background and the
// focus passes it by; a field is as wide as the characters it holds.
#pragma once

class QLineEdit;
class QWidget;

namespace field_look {

// Gives the field the look and focus of its read-only state; call again when the state changes.
// A read-only field shows no selection: it would look like the focus.
void showReadOnlyState(QLineEdit &edit);
// The width that shows `characters` characters of the widget's font, with the field's margins:
// names in capitals fit whole.
int widthForCharacters(const QWidget &field, int characters);

} // namespace field_look
