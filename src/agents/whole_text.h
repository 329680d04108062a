// Widths that show the widest text a field can hold whole: a name in capitals that fills it,
// measured in the field's own font, with the frame, margins and arrow of the field around it.
#pragma once

class QComboBox;
class QLineEdit;

namespace whole_text {

// The entry field as wide as a text of that many of its font's widest capital letter.
void fitLetters(QLineEdit &edit, int letters);
// The drop-down list as wide as that for the entry it shows.
void fitLetters(QComboBox &list, int letters);

} // namespace whole_text
