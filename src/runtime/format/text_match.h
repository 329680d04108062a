// The wildcard matching of the list panels' search boxes, written by hand so that user text
// never becomes a regular expression.
#pragma once

#include <QString>

namespace text_match {

// "*" any run of characters, "?" one character, "#" one digit, "[abc]" / "[a-z]" one character
// of the list, "[!...]" one character not in it. An unclosed "[" is an ordinary character; no
// pattern makes it fail.
bool matches(QStringView text, QStringView pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whether the pattern takes every text (it is nothing but "*"), so a list need not match each
// name against it.
bool matchesEverything(QStringView pattern);

} // namespace text_match
