/*
 * Annuls a deed in a single write transaction: setAnnulled marks its lines, header and
 * certificates, and runWrite shows any failure.
 */
#include "deeds/panulaescritura_mod.h"

#include "deeds/deed_store.h"

namespace PANULAESCRITURA_MOD {

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        return deed_store::setAnnulled(database, key, true, error);
    });
}

} // namespace PANULAESCRITURA_MOD
