/*
 * Carries out the deed entry rules on the DeedEntry state. takeParameters and then start fill the
 * declaration and the key, and the panel calls the action methods. Those actions read and write
 * the stored deed through the deeds modules and deed_store. A change of the protocol or bis box
 * renumbers a new deed only until its header is stored (HeaderStored). The three flags
 * HeaderStored, DeedSaved and headerInsertedHere decide whether leaving a new deed deletes what it
 * stored. Saving updates the header and may issue a certificate through the registered issuer, all
 * in one write transaction.
 */
#include "deeds/deed_entry.h"

#include "agents/ptraecuitpadron_mod.h"
#include "deeds/declaration_period.h"
#include "deeds/deed_store.h"
#include "deeds/pactualcabecera_mod.h"
#include "deeds/panulaescritura_mod.h"
#include "deeds/pchequeanroescritura_mod.h"
#include "deeds/peliminadetalle_mod.h"
#include "deeds/peliminaescritura_mod.h"
#include "deeds/pgrabacabecera_mod.h"
#include "deeds/pgrabaescanulada_mod.h"
#include "deeds/ptraemes_mod.h"
#include "deeds/ptraeperce_mod.h"
#include "deeds/ptraeultnroescritura_mod.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qvdtfun_mod.h"

namespace deeds {

namespace {

// A function-local static holds the registered issuer. It stays empty until setCertificateIssuer
// runs, and while it is empty save issues no certificate.
CertificateIssuer &certificateIssuer()
{
    static CertificateIssuer issuer;
    return issuer;
}

} // namespace

void setCertificateIssuer(CertificateIssuer issuer)
{
    certificateIssuer() = std::move(issuer);
}

DeedEntry::DeedEntry(DeedMode mode)
    : m_mode(mode)
{ }

QString DeedEntry::dateRefusalTitle() const
{
    return isNew() ? QStringLiteral("NuevaPercepcion") : QStringLiteral("ModficaPercepcion");
}

operations::DeedKey DeedEntry::deedKey() const
{
    return deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
}

void DeedEntry::takeParameters(
    const operations::DeedKey &deed, qint16 decAno, qint16 decMes, qint16 decSec)
{
    MaeAgente = deed.MaeAgente;
    DecAno = decAno;
    DecMes = decMes;
    DecSec = decSec;
    // A new deed's key is left for start to number.
    if (isNew())
        return;
    PCabEsAno = deed.PCabEsAno;
    PCabEsBis = deed.PCabEsBis;
    PCabEsNro = deed.PCabEsNro;
    PCabEsPro = trimRight(deed.PCabEsPro);
    PCabEsSec = deed.PCabEsSec;
}

void DeedEntry::start()
{
    PTRAEMES_MOD::Execute(DecMes, Mesdesc, Mescara);
    if (isNew()) {
        // A new deed starts on protocol "A" in the declaration's own sequence, and
        // PTRAEULTNROESCRITURA_MOD fills in the year, next number and bis.
        PCabEsPro = QStringLiteral("A");
        PCabEsSec = DecSec;
        PTRAEULTNROESCRITURA_MOD::Execute(
            MaeAgente, DecAno, PCabEsPro, PCabEsAno, PCabEsNro, 0, PCabEsBis, DecSec);
        return;
    }
    PTRAEPERCE_MOD::Execute(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec,
        PCabFecha, PCabPadCuit, PCabPadNro);
    // The name too, so that a save without touching the taxpayer keeps it.
    PTRAECUITPADRON_MOD::Execute(PCabPadNro, PCabPadCuit, PCabPadNom);
}

void DeedEntry::readReplaced()
{
    replaced = false;
    // A missing database or a read failure leaves replaced false and drops the error; mayChange
    // checks again before each change and reports it there.
    if (db::Database *data = AppDb()) {
        QString latest;
        db::DbError error;
        replaced = declaration_period::replacedBy(
                       *data, MaeAgente, DecAno, DecMes, DecSec, &latest, &error)
            && !latest.isEmpty();
    }
}

bool DeedEntry::mayChange() const
{
    return declaration_period::mayChangeDeeds(MaeAgente, DecAno, DecMes, DecSec);
}

DeedEntry::Controls DeedEntry::controls() const
{
    Controls c;
    // Being replaced locks every control, and the bis box is open only for a new deed whose header
    // is not yet stored.
    c.dateLocked = dateLocked() || replaced;
    c.protocolLocked = !isNew() || keyLocked() || replaced;
    c.bisOpen = isNew() && !keyLocked() && !replaced;
    c.rollLocked = (!isNew() && keyLocked()) || replaced;
    c.searchOpen = !replaced;
    return c;
}

void DeedEntry::protocolLeft()
{
    // With the bis box checked, the picked key is kept rather than renumbered.
    if (!isNew() || keyLocked() || Xbis != 0)
        return;
    PTRAEULTNROESCRITURA_MOD::Execute(
        MaeAgente, DecAno, PCabEsPro, PCabEsAno, PCabEsNro, 0, PCabEsBis, PCabEsSec);
}

void DeedEntry::protocolLeft(const Variant &chosen)
{
    // An empty or null choice keeps the current protocol and only renumbers.
    if (!chosen.isEmpty() && !chosen.isNull())
        PCabEsPro = chosen.toText();
    protocolLeft();
}

bool DeedEntry::bisClicked(bool checked, const BisPicker &pick)
{
    const qint16 before = Xbis;
    const qint16 box = checked ? 1 : 0;
    if (box == before || !isNew() || keyLocked())
        return false;
    // The box takes the click before the picker opens; takeBisChoice puts it back on failure. For
    // example, box 0 clicked to checked gives Xbis 1, and a cancelled picker restores 0.
    Xbis = box;
    BisKey key = bisKey;
    const bool picked = pick(key);
    takeBisChoice(picked, key, before);
    return true;
}

bool DeedEntry::takeBisChoice(bool picked, const BisKey &choice, qint16 boxBefore)
{
    // An empty protocol or number 0 is no deed: nothing was picked.
    if (!picked || trimRight(choice.PCabEsPro).isEmpty() || choice.PCabEsNro == 0) {
        Xbis = boxBefore;
        return false;
    }
    bisKey = choice;
    // The picked deed gives number and bis; the new deed belongs to this declaration. Its
    // versions in other sequences of the month are the same deed: only this sequence's copy,
    // or a deed of another declaration, makes the number taken.
    qint16 found = 0;
    QString refusal;
    // found 1 means this sequence already stores the key. usedElsewhere is asked only when found
    // is 0, and a non-empty refusal from it blocks the key. A failed call from either module
    // restores the box without a message.
    if (!PCHEQUEANROESCRITURA_MOD::Execute(MaeAgente, choice.PCabEsPro, choice.PCabEsAno,
            choice.PCabEsNro, choice.PCabEsBis, DecSec, found)
        || (found == 0
            && !PCHEQUEANROESCRITURA_MOD::usedElsewhere(MaeAgente, choice.PCabEsPro,
                choice.PCabEsAno, choice.PCabEsNro, choice.PCabEsBis, DecAno, DecMes, refusal))) {
        Xbis = boxBefore;
        return false;
    }
    if (found == 1 || !refusal.isEmpty()) {
        messages::info(found == 1 ? BisExists : refusal);
        Xbis = boxBefore;
        return false;
    }
    PCabEsPro = choice.PCabEsPro;
    PCabEsNro = choice.PCabEsNro;
    PCabEsAno = choice.PCabEsAno;
    PCabEsBis = choice.PCabEsBis;
    PCabEsSec = DecSec;
    return true;
}

void DeedEntry::taxpayerPicked(const Variant &key)
{
    // An empty or null key clears the taxpayer number to 0 before the lookup.
    PCabPadNro = key.isEmpty() || key.isNull() ? 0 : qint16(key.toInt64());
    PTRAECUITPADRON_MOD::Execute(PCabPadNro, PCabPadCuit, PCabPadNom);
}

void DeedEntry::taxpayerSearched(bool chosen, qint16 PadronNro)
{
    if (!chosen)
        return;
    // The lookup works on copies, so a taxpayer no longer in the roll leaves number, CUIT and name
    // unchanged.
    Currency cuit = PCabPadCuit;
    QString name = PCabPadNom;
    if (!PTRAECUITPADRON_MOD::Execute(PadronNro, cuit, name))
        return;
    PCabPadNro = PadronNro;
    PCabPadCuit = cuit;
    PCabPadNom = name;
    nameShown = true;
}

void DeedEntry::checkPeriod() const
{
    if (isNew() && PCabFecha.isEmpty())
        return;
    // An empty date on a deed being modified is taken as year 0, so it fails the year check for
    // any declaration year other than 0.
    const int year = PCabFecha.isEmpty() ? 0 : PCabFecha.year();
    if (year != DecAno || qvdtfun_mod::MonthOf(PCabFecha) != DecMes)
        messages::info(OutOfPeriod);
}

bool DeedEntry::prepareAdd()
{
    if (HeaderStored != 0)
        return true;
    switch (PGRABACABECERA_MOD::Execute(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro,
        PCabEsSec, PCabFecha, DecAno, DecMes, DecSec)) {
    case PGRABACABECERA_MOD::Result::Inserted:
        HeaderStored = 1;
        // Only a new deed marks the header as inserted here, so discardUnsaved never deletes a
        // header that a modify panel found or created.
        headerInsertedHere = isNew();
        return true;
    case PGRABACABECERA_MOD::Result::Exists:
        // A new deed never joins a deed stored under its number meanwhile.
        if (isNew()) {
            messages::info(DeedExists);
            return false;
        }
        // A deed being modified simply adopts its existing header.
        HeaderStored = 1;
        return true;
    case PGRABACABECERA_MOD::Result::Failed:
        break;
    }
    return false;
}

bool DeedEntry::deleteLine(qint32 PDetNro)
{
    const auto key = deedKey();
    bool annuls = false;
    // Whether deleting this line annuls the deed is read first, so the right question is asked; a
    // read failure stops before any question.
    if (!deed_store::runRead([&](db::Database &database, db::DbError *error) {
            return PELIMINADETALLE_MOD::annulsInstead(database, key, PDetNro, &annuls, error);
        }))
        return false;
    if (!messages::askYesNo(annuls ? AskNoEffectLastLine : AskDeleteLine))
        return false;
    bool annulled = false;
    PELIMINADETALLE_MOD::Execute(
        MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec, PDetNro, &annulled);
    // Like Anular: the deed stays, without effect.
    if (annulled && isNew())
        DeedSaved = 1;
    return annulled;
}

bool DeedEntry::save()
{
    if (nameMissing()) {
        messages::info(NameRequired);
        return false;
    }
    const auto key = deedKey();
    qint16 deleteIfEmpty = 0;
    // When no lines are listed, the user chooses between deleting the deed (Yes sets deleteIfEmpty
    // to 1 for the update) and keeping it.
    if (totals.Xcant == 0) {
        // A deed with a certificate is left without effect rather than deleted: say so.
        bool certified = false;
        if (!deed_store::runRead([&](db::Database &database, db::DbError *error) {
                return deed_store::hasCertificate(database, key, &certified, error);
            }))
            return false;
        if (messages::askYesNo(certified ? AskNoEffectEmpty : AskDeleteEmpty))
            deleteIfEmpty = 1;
    }
    const PACTUALCABECERA_MOD::HeaderValues values { PCabFecha, PCabPadCuit, PCabPadNom,
        PCabPadNro };
    deed_store::LineTotals stored;
    QString notice;
    // The header update and certificate issue share one write transaction; a false from the lambda
    // undoes both.
    const bool saved = deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        if (!PACTUALCABECERA_MOD::update(database, key, values, deleteIfEmpty, &stored, error))
            return false;
        // A perceived deed is never left without its certificate: a new one asks for it, one
        // being modified when it is in effect and its header has none (older files, or
        // perceived lines added here).
        if (stored.count == 0 || stored.perceived <= Currency() || !certificateIssuer())
            return true;
        // A deed being modified gets a certificate only when its header lacks one.
        if (!isNew()) {
            bool lacks = false;
            if (!deed_store::lacksCertificate(database, key, &lacks, error))
                return false;
            if (!lacks)
                return true;
        }
        return certificateIssuer()(database, key, &notice, error);
    });
    if (!saved) {
        if (!notice.isEmpty())
            messages::warning(notice);
        return false;
    }
    // The stored count reflects what remained after the update, so an emptied deed reports that it
    // has no lines.
    if (stored.count == 0)
        messages::info(PACTUALCABECERA_MOD::NoLinesMessage);
    if (!notice.isEmpty())
        messages::info(notice);
    if (isNew())
        DeedSaved = 1;
    return true;
}

bool DeedEntry::annul()
{
    if (!isNew()) {
        // Modify mode: after confirmation, the existing deed is left without effect.
        return messages::askYesNo(AskNoEffect)
            && PANULAESCRITURA_MOD::Execute(
                MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    }
    if (!messages::askYesNo(AskAnnul))
        return false;
    // A new deed first records its header as annulled, which is what keeps its number used.
    if (!PGRABAESCANULADA_MOD::Execute(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro,
            PCabEsSec, PCabFecha, DecAno, DecMes, DecSec))
        return false;
    // The header is recorded as annulled: the number stays used whatever follows.
    DeedSaved = 1;
    // The result of this call is not checked; the panel closes either way.
    PANULAESCRITURA_MOD::Execute(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    return true;
}

bool DeedEntry::cancel()
{
    if (!messages::askYesNo(AskLeave))
        return false;
    discardUnsaved();
    // The panel closes only if no unsaved deed remains, so a failed delete keeps it open.
    return !hasUnsavedDeed();
}

void DeedEntry::discardUnsaved()
{
    // headerInsertedHere is cleared only when the delete succeeds, so after a failure
    // hasUnsavedDeed stays true.
    if (hasUnsavedDeed()
        && PELIMINAESCRITURA_MOD::Execute(
            MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec))
        headerInsertedHere = false;
}

} // namespace deeds
