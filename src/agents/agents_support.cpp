/*
 * Implements the shared agent helpers on top of the runtime's number text, like-pattern matching
 * and database error box.
 */
#include "agents_support.h"
#include "platform/values/text.h"

#include "runtime/dialogs/qv_locfu_mod.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"

namespace agents_support {

QString elevenDigitText(const Currency &value)
{
    return qv_stdfu_mod::NumToText(Variant(value), 11, 0);
}

bool containsLike(const QString &text, const QString &wanted)
{
    // The "%" in front keeps the leading blanks of the wanted text, which count.
    return text_match::matches(
        trimRight(text), qv_stdfu_mod::LikeToPattern(QLatin1Char('%') + wanted));
}

void showDbError(const db::DbError &error)
{
    // An empty error is replaced by a general one, so the box always has a message.
    db::DbError pending = error;
    if (!pending)
        pending = { db::ErrGeneral, QStringLiteral("El cambio no se grabó.") };
    int code = 0;
    QV_LOCFU_MOD::ShowDbError(code, &pending);
}

} // namespace agents_support
