/*
 * Holds the two callbacks that open operation entry and the operation view, and calls them on
 * request. registerPanels installs callbacks that fill the params structs and display WNUEVAOPERA
 * or WVISUALIZAOPERA. Any later setOperationOpeners call replaces both callbacks together.
 */
#include "deeds/deeds_panels.h"

#include "operations/wnuevaopera.h"
#include "operations/wvisualizaopera.h"
#include "runtime/dialogs/messages.h"

namespace deeds {

namespace {

struct Openers
{
    OperationEntryOpener entry;
    OperationViewOpener view;
};

Openers &openers()
{
    // A function-local static, so the openers exist on first use and persist until another call to
    // setOperationOpeners.
    static Openers o;
    return o;
}

} // namespace

void setOperationOpeners(OperationEntryOpener entry, OperationViewOpener view)
{
    openers() = { std::move(entry), std::move(view) };
}

void openOperationEntry(const operations::DeedKey &deed, Date PCabFecha)
{
    // A copy: the opener may set the openers again.
    const OperationEntryOpener open = openers().entry;
    // The opener is called only when messages::unavailable, given whether it is empty, returns
    // false.
    if (!messages::unavailable(!open))
        open(deed, PCabFecha);
}

void openOperationView(const operations::DeedKey &deed, qint32 PDetNro, Date PCabFecha)
{
    const OperationViewOpener open = openers().view;
    if (!messages::unavailable(!open))
        open(deed, PDetNro, PCabFecha);
}

void registerPanels()
{
    setOperationOpeners(
        [](const operations::DeedKey &deed, Date PCabFecha) {
            WNuevaOperaParams p { deed, PCabFecha, QString() };
            WNUEVAOPERA::QVObjDsp(p);
        },
        [](const operations::DeedKey &deed, qint32 PDetNro, Date PCabFecha) {
            WVisualizaOperaParams p { deed, PDetNro, PCabFecha };
            WVISUALIZAOPERA::QVObjDsp(p);
        });
}

} // namespace deeds
