/*
 * Holds the process-wide link table and deed list opener, each a function-local static made on
 * first use. The helpers call those functions with the listed values. The links take their
 * arguments by non-const reference, so each helper copies the declaration or deed into a local
 * first, and changes made by the callee never reach the caller's object. The openers ask
 * messages::unavailable whether the link is empty and stop when it answers true.
 */
#include "deedlist/deedlist_links.h"

#include "deedlist/woperaciones.h"
#include "runtime/dialogs/messages.h"

namespace deedlist {

namespace {

DeedListOpener &deedListOpener()
{
    static DeedListOpener opener;
    return opener;
}

} // namespace

DeedListLinks &links()
{
    static DeedListLinks calls;
    return calls;
}

void openNewDeed(const Declaration &declaration)
{
    const auto &open = links().newDeed;
    if (messages::unavailable(!open))
        return;
    Declaration d = declaration;
    open(d.MaeAgente, d.DecAno, d.DecMes, d.DecSec);
}

void openModifyDeed(const ListedDeed &deed)
{
    const auto &open = links().modifyDeed;
    if (messages::unavailable(!open))
        return;
    ListedDeed d = deed;
    open(d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec, d.DecAno,
        d.DecMes, d.DecSec);
}

void openAdvancePayments(const ListedDeed &deed, const Date &DecFecVenc)
{
    const auto &open = links().advancePayments;
    if (messages::unavailable(!open))
        return;
    ListedDeed d = deed;
    Date due = DecFecVenc;
    open(d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec, due,
        d.PCabBoleta, d.PCabTotalSel, d.PCabBolFPago);
}

bool printCertificate(const ListedDeed &deed)
{
    const auto &print = links().printCertificate;
    ListedDeed d = deed;
    // An empty link gives false without any message, unlike the openers.
    return print && print(d.MaeAgente, d.PCabNroCons, d.PCabAnoCons, d.PCabEsSec);
}

void markCertificatePrinted(const ListedDeed &d)
{
    // An unset mark or recomputation is skipped without a word.
    if (const auto &mark = links().markCertificatePrinted)
        mark(d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec);
}

void recomputeDeclaration(const Declaration &d)
{
    if (const auto &recompute = links().recomputeDeclaration)
        recompute(d.MaeAgente, d.DecAno, d.DecMes, d.DecSec);
}

void setDeedListOpener(DeedListOpener opener)
{
    // Storing an empty function is allowed: openDeedList tests it and falls back to WOPERACIONES.
    deedListOpener() = std::move(opener);
}

void openDeedList(qint16 &frAV10Forma, QString &frAV11Maeage, qint16 &frAV12Decano,
    qint16 &frAV13Decmes, qint16 &frAV14Decsec)
{
    // A set opener replaces the panel entirely; the references pass straight through either way.
    if (const DeedListOpener &open = deedListOpener())
        open(frAV10Forma, frAV11Maeage, frAV12Decano, frAV13Decmes, frAV14Decsec);
    else
        WOPERACIONES::QVObjDsp(frAV10Forma, frAV11Maeage, frAV12Decano, frAV13Decmes, frAV14Decsec);
}

} // namespace deedlist
