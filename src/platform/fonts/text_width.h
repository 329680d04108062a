// How wide the widest text of a field gets in a font: a name in capitals that fills the field,
// written in the font's widest capital letter.
#pragma once

class QFontMetrics;

namespace fonts {

// The width of a text of that many of the font's widest capital letter (Ñ included).
int widestCapitals(const QFontMetrics &metrics, int letters);

} // namespace fonts
