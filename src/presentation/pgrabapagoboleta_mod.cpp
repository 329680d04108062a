#include "presentation/pgrabapagoboleta_mod.h"

#include "runtime/app_database.h"
#include "runtime/record_access.h"

namespace PGRABAPAGOBOLETA_MOD {

bool store(db::Database &database, const deed_store::DeedKey &key, qint16 PCabBolALiq,
    Date PCabBolFPago, qint32 PCabBolNLiq, db::DbError *error)
{
    return deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) {
            db::TableCursor header(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
            if (!header.open(e))
                return false;
            if (!record_access::find(header, key.indexValues())) {
                deed_store::readOk(header, e);
                return false;
            }
            return header.edit(e)
                && header.setValue(QStringLiteral("PCabBolFPago"), PCabBolFPago, e)
                && header.setValue(QStringLiteral("PCabBolALiq"), Variant::integer(PCabBolALiq), e)
                && header.setValue(
                    QStringLiteral("PCabBolNLiq"), Variant::longValue(PCabBolNLiq), e)
                && header.update(e);
        },
        error);
}

bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec, qint16 PCabBolALiq, Date PCabBolFPago, qint32 PCabBolNLiq)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    db::DbError error { db::ErrGeneral, QStringLiteral("The database is not open.") };
    if (db::Database *database = AppDb()) {
        error.clear();
        if (store(*database, key, PCabBolALiq, PCabBolFPago, PCabBolNLiq, &error))
            return true;
    }
    if (error)
        deed_store::showError(error);
    return false;
}

} // namespace PGRABAPAGOBOLETA_MOD
