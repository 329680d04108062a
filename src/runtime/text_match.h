// The text-matching operator of the list panels' search boxes: "*" any run of characters, "?"
// one character, "#" one digit, "[abc]" / "[a-z]" one character of the list, "[!...]" one
// character not in it. Written by hand so user text never becomes a regular expression; an
// unclosed "[" is an ordinary character and no pattern makes it fail.
#pragma once

#include <QString>

namespace text_match {

bool matches(QStringView text, QStringView pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace text_match
