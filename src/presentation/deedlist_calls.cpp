/*
 * Fills the deed list's link for marking a certificate printed with a call to
 * PACTUALCONSTANCIA_MOD::Execute, and drops its result.
 */
#include "presentation/deedlist_calls.h"

#include "deedlist/deedlist_links.h"
#include "presentation/pactualconstancia_mod.h"

namespace presentation {

void linkDeedList()
{
    deedlist::links().markCertificatePrinted
        = [](const QString &agent, qint16 year, qint16 bis, qint32 number, const QString &protocol,
              qint16 sequence) {
              PACTUALCONSTANCIA_MOD::Execute(agent, year, bis, number, protocol, sequence);
          };
}

} // namespace presentation
