/*
 * Fills the newDeed and modifyDeed links with lambdas that open WNUEVAPERCEPCION and
 * WMODFICAPERCEPCION, passing the references straight through. It has to run before the list's
 * Nueva or Modif. buttons are used, or those buttons answer that the option is unavailable.
 */
#include "deedlist/deedlist_panels.h"

#include "deedlist/deedlist_links.h"
#include "deeds/deed_panel.h"

namespace deedlist {

void registerPanels()
{
    DeedListLinks &calls = links();
    calls.newDeed = [](QString &agent, qint16 &year, qint16 &month, qint16 &sequence) {
        WNUEVAPERCEPCION::QVObjDsp(agent, year, month, sequence);
    };
    calls.modifyDeed = [](QString &agent, qint16 &ano, qint16 &bis, qint32 &nro, QString &pro,
                           qint16 &sec, qint16 &year, qint16 &month, qint16 &sequence) {
        WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, year, month, sequence);
    };
}

} // namespace deedlist
