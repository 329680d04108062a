#include "declarations/pgenerarectif_mod.h"

#include "runtime/data/record_access.h"

namespace PGENERARECTIF_MOD {

namespace {

// The deed key's fields before its sequence, in the tables' order.
const QString DeedKeyHead = QStringLiteral("MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis");

const QString HeaderFields = QStringLiteral(
    "PCabFecha, PCabMes, PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, "
    "PCabImpreso, PCabBoleta, PCabBolFPago, PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, "
    "PCabPadNro, PCabPadCuit, PCabPadNom");

const QString LineFields = QStringLiteral(
    "PDetOperaNro, PDetOperaDesc, PDetTipo, PDetAlic, PDetSujeto, PDetProvin, PDetFecInst, "
    "PDetFecVen, PDetValFis, PDetCantAno, PDetMasDe, PDetBImp, PDetImpCalc, PDetTipExe, "
    "PDetResNro, PDetResAno, PDetPorExe, PDetFecRes, PDetPerDes, PDetPerHas, PDetLiqNro, "
    "PDetLiqAno, PDetPlanNro, PDetPlanAno, PDetImpDeu, PDetImpSel, PDetAnula, PDetObs, "
    "PDetPercibe, PDetNoPerc, PDetOperaCalc, PDetOtorga");

bool insertDeclaration(db::Database &database, const declaration_store::DeclarationKey &key,
    const Date &DecFecVenc, db::DbError *error)
{
    db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
    if (!row.open(error))
        return false;
    const auto status = record_access::insertRow(row, [&](db::TableCursor &r) {
        if (!declaration_store::assignIdentity(r, key, DecFecVenc))
            return false;
        for (const char *zero : { "DecNroConsP", "DecNroConsU", "DecConsEmitidas", "DecEscNroP",
                 "DecEscNroU", "DecCantEsc", "DecCantEscAnu", "DecTotalPercibido", "DecPagosAdelan",
                 "DecCantPagosAdelan", "DecMontoPagado", "DecMontoDepositar", "DecPresentada",
                 "DecConsAnuladas" })
            if (!r.setValue(QString::fromLatin1(zero), Variant::integer(0)))
                return false;
        return true;
    });
    *error = status.error;
    return status.ok();
}

bool copyVersion(db::Database &database, const declaration_store::DeclarationKey &key,
    const Date &DecFecVenc, db::DbError *error)
{
    // ?1 to ?3 the period, ?4 the new sequence, ?5 the one before it.
    const QList<Variant> params
        = key.indexValues().mid(0, 4) + QList<Variant> { Variant::integer(qint16(key.DecSec - 1)) };
    const QString copyHeaders
        = QStringLiteral("INSERT INTO PERCABE (%1, PCabEsSec, DecAno, DecMes, DecSec, %2) "
                         "SELECT %1, ?4, DecAno, DecMes, ?4, %2 FROM PERCABE "
                         "WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND DecSec = ?5")
              .arg(DeedKeyHead, HeaderFields);
    // The lines of the headers just copied, found by the earlier header's own full key.
    const QString copyLines
        = QStringLiteral(
            "INSERT INTO PERDETA (PDetNro, %1, PCabEsSec, %2) "
            "SELECT l.PDetNro, l.MaeAgente, l.PCabEsPro, l.PCabEsNro, l.PCabEsAno, l.PCabEsBis, "
            "?4, %3 FROM PERDETA l WHERE l.MaeAgente = ?1 AND l.PCabEsSec = ?5 AND EXISTS "
            "(SELECT 1 FROM PERCABE h WHERE h.MaeAgente = l.MaeAgente "
            "AND h.PCabEsPro = l.PCabEsPro AND h.PCabEsNro = l.PCabEsNro "
            "AND h.PCabEsAno = l.PCabEsAno AND h.PCabEsBis = l.PCabEsBis AND h.PCabEsSec = ?5 "
            "AND h.DecAno = ?2 AND h.DecMes = ?3 AND h.DecSec = ?5)")
              .arg(DeedKeyHead, LineFields,
                  QString(LineFields).replace(QLatin1String("PDet"), QLatin1String("l.PDet")));
    return insertDeclaration(database, key, DecFecVenc, error)
        && database.execute(copyHeaders, params, error)
        && database.execute(copyLines, params, error);
}

} // namespace

bool generate(db::Database &database, const declaration_store::DeclarationKey &key,
    const Date &DecFecVenc, db::DbError *error)
{
    return deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) { return copyVersion(d, key, DecFecVenc, e); }, error);
}

bool Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, const Date &DecFecVenc)
{
    if (!declaration_store::sequenceFits(DecSec))
        return false;
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        return copyVersion(database, key, DecFecVenc, error);
    });
}

} // namespace PGENERARECTIF_MOD
