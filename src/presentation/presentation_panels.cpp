/*
 * Fills the callback slots that the deed list and the declarations expose with calls into this
 * subsystem's modules. Through these slots those parts reach the certificate printout, the printed
 * mark, the advance-payments panel, the unpaid-slip check and the presentation panel without
 * including them. The slots stay as they were until registerPanels has run.
 */
#include "presentation/presentation_panels.h"

#include "declarations/wdeclaracionmensual.h"
#include "deedlist/deedlist_links.h"
#include "presentation/pactualconstancia_mod.h"
#include "presentation/pchequeapagos_mod.h"
#include "presentation/rconstancia_mod.h"
#include "presentation/wgenerar.h"
#include "presentation/wpagosadelantados.h"

namespace presentation {

void registerPanels()
{
    deedlist::DeedListLinks &deedList = deedlist::links();
    // Passes back the printout's result, which is true only when a document reached its
    // destination, so the deed list can mark the certificate printed only in that case.
    deedList.printCertificate = [](QString &agent, qint32 &number, qint16 &year, qint16 &sec) {
        return RCONSTANCIA_MOD::Execute(agent, number, year, sec);
    };
    deedList.markCertificatePrinted
        = [](const QString &agent, qint16 ano, qint16 bis, qint32 nro, const QString &pro,
              qint16 sec) { PACTUALCONSTANCIA_MOD::Execute(agent, ano, bis, nro, pro, sec); };
    deedList.advancePayments
        = [](QString &agent, qint16 &ano, qint16 &bis, qint32 &nro, QString &pro, qint16 &sec,
              Date &due, qint32 &slip, Currency &total, Date &paid) {
              WPAGOSADELANTADOS::QVObjDsp(agent, ano, bis, nro, pro, sec, due, slip, total, paid);
          };

    declarations::PresentationLinks &declarations = declarations::presentationLinks();
    declarations.hasUnpaidSlips
        = [](const QString &agent, qint16 year, qint16 month, qint16 sequence) {
              // PCHEQUEAPAGOS_MOD answers through its last argument. The flag starts at 0, so a
              // call that leaves it unchanged reads as no unpaid slips, and only a value of 1
              // counts as unpaid.
              qint16 flag = 0;
              PCHEQUEAPAGOS_MOD::Execute(agent, year, month, sequence, flag);
              return flag == 1;
          };
    declarations.openPresentation
        = [](QString &agent, qint16 &year, qint16 &month, qint16 &sequence, Currency &amount) {
              WGENERAR::QVObjDsp(agent, year, month, sequence, amount);
          };
}

} // namespace presentation
