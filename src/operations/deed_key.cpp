/*
 * Turns a deed's six key fields into cursor values: an ordered list for index seeks, the fields
 * written into a row with texts trimmed, and a comparison against a row. It also passes a store
 * failure on to the program's database error box.
 */
#include "operations/deed_key.h"

#include "agents/agents_support.h"
#include "runtime/dialogs/qv_locfu_mod.h"

namespace operations {

using agents_support::sameKeyText;

QList<Variant> DeedKey::indexValues() const
{
    // Texts lose trailing blanks here as in assignTo, so a seek with these values finds rows that
    // assignTo wrote.
    return { trimRight(MaeAgente), trimRight(PCabEsPro), Variant::longValue(PCabEsNro),
        Variant::integer(PCabEsAno), Variant::integer(PCabEsBis), Variant::integer(PCabEsSec) };
}

bool DeedKey::assignTo(db::TableCursor &c) const
{
    // Keys match without trailing blanks, so they are not stored either.
    return c.setValue("MaeAgente", trimRight(MaeAgente))
        && c.setValue("PCabEsPro", trimRight(PCabEsPro))
        && c.setValue("PCabEsNro", Variant::longValue(PCabEsNro))
        && c.setValue("PCabEsAno", Variant::integer(PCabEsAno))
        && c.setValue("PCabEsBis", Variant::integer(PCabEsBis))
        && c.setValue("PCabEsSec", Variant::integer(PCabEsSec));
}

bool DeedKey::matches(const db::TableCursor &c) const
{
    return sameKeyText(c.text("MaeAgente"), MaeAgente)
        && sameKeyText(c.text("PCabEsPro"), PCabEsPro) && c.number("PCabEsNro") == PCabEsNro
        && c.number("PCabEsAno") == PCabEsAno && c.number("PCabEsBis") == PCabEsBis
        && c.number("PCabEsSec") == PCabEsSec;
}

void showStoreError(const db::DbError &error)
{
    if (!error)
        return;
    // The box gets a pointer to a local copy, so the caller's error stays as it was; code starts
    // at 0 and is not read afterwards.
    db::DbError pending = error;
    int code = 0;
    QV_LOCFU_MOD::ShowDbError(code, &pending);
}

} // namespace operations
