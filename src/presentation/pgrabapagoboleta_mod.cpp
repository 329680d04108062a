/*
 * Stores a slip's payment data on a deed version's header. store and Execute both wrap storeIn in
 * deed_store::runWrite: store on a given database with the caller's error pointer, Execute through
 * the overload that takes neither. storeIn finds the header through IPERCABE by the key's index
 * values and writes the payment date, the settlement year and the settlement number in a single
 * updateRow.
 */
#include "presentation/pgrabapagoboleta_mod.h"

#include "runtime/data/record_access.h"

namespace PGRABAPAGOBOLETA_MOD {

namespace {

// The work inside the write transaction; false without an error for a missing header.
bool storeIn(db::Database &database, const deed_store::DeedKey &key, qint16 PCabBolALiq,
    Date PCabBolFPago, qint32 PCabBolNLiq, db::DbError *error)
{
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    if (!header.open(error))
        return false;
    const auto written
        = record_access::updateRow(header, key.indexValues(), [&](db::TableCursor &row) {
              return row.setValue(QStringLiteral("PCabBolFPago"), PCabBolFPago)
                  && row.setValue(QStringLiteral("PCabBolALiq"), Variant::integer(PCabBolALiq))
                  && row.setValue(QStringLiteral("PCabBolNLiq"), Variant::longValue(PCabBolNLiq));
          });
    // A header that is not there leaves no error.
    *error = written.error;
    // The result follows written.ok(), so a failure without an error still returns false and the
    // transaction does not commit.
    return written.ok();
}

} // namespace

bool store(db::Database &database, const deed_store::DeedKey &key, qint16 PCabBolALiq,
    Date PCabBolFPago, qint32 PCabBolNLiq, db::DbError *error)
{
    return deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) {
            return storeIn(d, key, PCabBolALiq, PCabBolFPago, PCabBolNLiq, e);
        },
        error);
}

bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec, qint16 PCabBolALiq, Date PCabBolFPago, qint32 PCabBolNLiq)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    // This overload receives no database and no error pointer; the error is handled inside
    // runWrite.
    return deed_store::runWrite([&](db::Database &d, db::DbError *e) {
        return storeIn(d, key, PCabBolALiq, PCabBolFPago, PCabBolNLiq, e);
    });
}

} // namespace PGRABAPAGOBOLETA_MOD
