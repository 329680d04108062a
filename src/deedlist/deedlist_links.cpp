#include "deedlist/deedlist_links.h"

#include "deedlist/woperaciones.h"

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

void setDeedListOpener(DeedListOpener opener)
{
    deedListOpener() = std::move(opener);
}

void openDeedList(qint16 &frAV10Forma, QString &frAV11Maeage, qint16 &frAV12Decano,
    qint16 &frAV13Decmes, qint16 &frAV14Decsec)
{
    if (const DeedListOpener &open = deedListOpener())
        open(frAV10Forma, frAV11Maeage, frAV12Decano, frAV13Decmes, frAV14Decsec);
    else
        WOPERACIONES::QVObjDsp(frAV10Forma, frAV11Maeage, frAV12Decano, frAV13Decmes, frAV14Decsec);
}

} // namespace deedlist
