#include "deeds/pactivaescritura_mod.h"

#include "deeds/deed_store.h"

namespace PACTIVAESCRITURA_MOD {

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        // A deed annulled while it was entered carries a total of 0 on its header.
        return deed_store::setAnnulled(database, key, false, error)
            && deed_store::refreshHeaderTotals(database, key, error);
    });
}

} // namespace PACTIVAESCRITURA_MOD
