/*
 * Decides, without widgets, whether the period typed can become a new declaration. checkPeriod
 * resets the Period and asks whether the period exists, then readies either an original or, when
 * the user agrees, the next rectification, each with its due date; save then creates what was
 * readied. The checked year and month tie that readiness to the values checked, so save refuses
 * once they change on screen.
 */
#include "declarations/new_declaration.h"

#include "declarations/declaration_store.h"
#include "declarations/pbuscaperiodo_mod.h"
#include "declarations/pgenerarectif_mod.h"
#include "declarations/pgrabanuevaddjj_mod.h"
#include "declarations/pvalidaperiodo_mod.h"
#include "reference/ptraevenc_mod.h"
#include "runtime/dialogs/messages.h"

namespace new_declaration {

namespace {

// The due date of the period; without one nothing can be created and the dialog closes.
bool dueDate(Period &p, const std::function<void()> &display)
{
    // PTRAEVENC_MOD fills Venfecha; when it fails, found is cleared so save would refuse, and the
    // caller is told to close.
    if (PTRAEVENC_MOD::Execute(p.agent, p.Decano, p.Decmes, p.Venfecha))
        return true;
    p.found = 0;
    display();
    messages::info(UpdateDueDatesMessage);
    return false;
}

} // namespace

bool stale(const Period &p)
{
    return !p.checked || p.checkedAno != p.Decano || p.checkedMes != p.Decmes;
}

Check checkPeriod(Period &p, const std::function<void()> &display)
{
    // The year and month are recorded first, so even a check that ends NotReady makes stale false
    // for them; save still refuses then, through exists or found.
    p.checked = true;
    p.checkedAno = p.Decano;
    p.checkedMes = p.Decmes;
    p.Decsec = 0;
    p.exists = 0;
    p.found = 0;
    p.Venfecha = EmptyDate;
    if (!PVALIDAPERIODO_MOD::Execute(p.agent, p.Decano, p.Decmes, p.Decsec, p.exists))
        return Check::NotReady;
    if (p.exists == 0) {
        if (!dueDate(p, display))
            return Check::Close;
        p.found = 1;
        return Check::ReadyOriginal;
    }
    display();
    if (!messages::askYesNo(RectificationQuestion))
        return Check::NotReady;
    // Decsec comes back as the highest existing sequence plus one: sequences 0 and 1 give 2.
    PBUSCAPERIODO_MOD::Execute(p.agent, p.Decano, p.Decmes, p.Decsec, p.found);
    if (p.found != 1) {
        display();
        messages::info(NoPeriodMessage);
        return Check::NotReady;
    }
    // The period text holds one sequence digit: a tenth rectification cannot be made.
    if (!declaration_store::sequenceFits(p.Decsec)) {
        p.found = 0;
        return Check::NotReady;
    }
    if (!dueDate(p, display))
        return Check::Close;
    // exists is cleared because save refuses whenever it is set, and the period does exist here.
    p.exists = 0;
    return Check::ReadyRectification;
}

bool save(Period &p, const std::function<void()> &display)
{
    if (p.exists != 0 || p.found != 1 || stale(p)) {
        display();
        messages::info(ExistsMessage);
        return false;
    }
    // A nonzero sequence is a rectification; an original counts as created only on the Created
    // result.
    if (p.Decsec != 0)
        return PGENERARECTIF_MOD::Execute(p.agent, p.Decano, p.Decmes, p.Decsec, p.Venfecha);
    return PGRABANUEVADDJJ_MOD::Execute(p.agent, p.Decano, p.Decmes, p.Decsec, p.Venfecha)
        == PGRABANUEVADDJJ_MOD::Result::Created;
}

} // namespace new_declaration
