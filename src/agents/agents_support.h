// Helpers shared by the agent, taxpayer and locality procedures: key text comparison, the
// eleven-digit text of a CUIT, the postal-code containment match and the database error box.
#pragma once

#include "platform/db/db_error.h"
#include "platform/values/currency.h"
#include "platform/values/text.h"

#include <QString>

namespace agents_support {

// Text keys compare without trailing blanks.
inline bool sameKeyText(const QString &a, const QString &b)
{
    return trimRight(a) == trimRight(b);
}

// The number rounded to a whole and written right-aligned in eleven characters (the runtime's
// fixed-width number text); a longer number keeps its leftmost eleven characters. Character 11
// of an eleven-digit CUIT is its check digit.
QString elevenDigitText(const Currency &value);

// Whether the text, right-trimmed, contains the wanted text as a search-box pattern (trailing
// blanks of it do not count, leading ones do): "%" in it stands for any run of characters, "_"
// for one, and a blank wanted text matches everything.
bool containsLike(const QString &text, const QString &wanted);

// Shows a database failure in the program's one database error box.
void showDbError(const db::DbError &error);

} // namespace agents_support
