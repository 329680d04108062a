/*
 * Wires the declarations into the rest of the program. The deed-parcel correction gets a way to
 * refuse a change in a replaced declaration and a way to recount that declaration's totals, both
 * found through the deed's PERCABE header. The recomputation's progress text is routed to the main
 * window, the deed list is given the recomputation to run, and the declarations panel is
 * registered with the main panel and with the agent list.
 */
#include "declarations/declarations_panels.h"

#include "agents/wagentes.h"
#include "declarations/pactualdeclara_mod.h"
#include "declarations/wdeclaracionmensual.h"
#include "deedlist/deedlist_links.h"
#include "deeds/declaration_period.h"
#include "frame/mainform.h"
#include "frame/qv_disp_mod.h"
#include "operations/deed_parcels.h"
#include "runtime/data/record_access.h"

namespace declarations {

namespace {

// The declaration the deed's header belongs to; false when the deed has no header.
bool declarationOf(db::Database &database, const operations::DeedKey &deed,
    declaration_store::DeclarationKey *key, bool *found, db::DbError *error)
{
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!header.open(error))
        return false;
    *found = record_access::find(header, deed.indexValues());
    // Only the period fields come from the header; the agent is the deed's own, trimmed by
    // declarationKey.
    if (*found)
        *key = declaration_store::declarationKey(deed.MaeAgente,
            qint16(header.number(QStringLiteral("DecAno"))),
            qint16(header.number(QStringLiteral("DecMes"))),
            qint16(header.number(QStringLiteral("DecSec"))));
    // A miss caused by a read error is a failure, not a deed without a header, so the cursor's
    // error is copied out and false returned.
    if (header.readError())
        *error = header.readError();
    return !header.readError();
}

// A correction of a deed's parcels that changes its lines: refused in a replaced declaration,
// and the declaration's totals follow in the same transaction.
void linkParcelCorrections()
{
    deed_parcels::DeclarationLink link;
    // A deed without a header belongs to no declaration and may change; otherwise it may change
    // only when replacedBy names no later sequence, and when one is named the refusal text names
    // it.
    link.mayChange = [](db::Database &database, const operations::DeedKey &deed, QString *refusal,
                         db::DbError *error) {
        declaration_store::DeclarationKey key;
        bool found = false;
        QString latest;
        if (!declarationOf(database, deed, &key, &found, error))
            return false;
        if (!found)
            return true;
        if (!declaration_period::replacedBy(
                database, key.MaeAgente, key.DecAno, key.DecMes, key.DecSec, &latest, error))
            return false;
        if (latest.isEmpty())
            return true;
        *refusal = declaration_period::replacedMessage(latest);
        return false;
    };
    // No header means nothing to recount; a Kept or NotFound result also counts as success, so
    // only Failed makes the recount return false.
    link.recount = [](db::Database &database, const operations::DeedKey &deed, db::DbError *error) {
        declaration_store::DeclarationKey key;
        bool found = false;
        if (!declarationOf(database, deed, &key, &found, error))
            return false;
        PACTUALDECLARA_MOD::Totals totals;
        return !found
            || PACTUALDECLARA_MOD::recompute(database, key, &totals, error)
            != PACTUALDECLARA_MOD::Result::Failed;
    };
    deed_parcels::setDeclarationLink(std::move(link));
}

} // namespace

void registerPanels()
{
    linkParcelCorrections();
    // The progress text goes to status field 3, and only while a main window exists; with none it
    // is dropped.
    PACTUALDECLARA_MOD::setProgressSink([](const QString &text) {
        if (MainForm *main = MainForm::instance())
            main->setStatusText(3, text);
    });
    // The deed list's recomputation ignores the Result, since Execute already shows a failure
    // itself.
    deedlist::links().recomputeDeclaration
        = [](const QString &agent, qint16 year, qint16 month, qint16 sequence) {
              PACTUALDECLARA_MOD::Execute(agent, year, month, sequence);
          };
    // The main panel opens the declarations for the user to choose the agent; the agent list
    // opens them for its agent.
    QV_DISP_MOD::registerOpener(QStringLiteral("WDECLARACIONMENSUAL"), [] {
        qint16 forma = 1;
        QString agent;
        WDECLARACIONMENSUAL::QVObjDsp(forma, agent);
    });
    // The agent list passes its own forma and agent by reference, straight through to the panel.
    agents::setDeclarationsOpener(
        [](qint16 &forma, QString &agent) { WDECLARACIONMENSUAL::QVObjDsp(forma, agent); });
}

} // namespace declarations
