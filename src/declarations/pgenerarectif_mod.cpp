/*
 * Builds a rectification by copying the version before it inside one `deed_store::runWrite` call.
 * First a new DECLARA row is inserted with its counters at 0. Then the PERCABE headers of the
 * period whose DecSec is one less are copied under the new sequence. Last, the PERDETA, PERPADRON
 * and PERPADRON1 rows hanging on those headers are copied by INSERT … SELECT statements built from
 * each table's schema. `generate` runs `copyVersion` on a given connection; `Execute` checks the
 * sequence first and runs the same work without passing a connection.
 */
#include "declarations/pgenerarectif_mod.h"

#include "runtime/data/record_access.h"

namespace PGENERARECTIF_MOD {

namespace {

// The deed key's fields before its sequence, in the tables' order.
const QString DeedKeyHead = QStringLiteral("MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis");

// The PERCABE columns the header copy carries as they stand. Together with DeedKeyHead and the
// sequence and period columns they make the whole column list of that INSERT; a column named in
// none of them is left out of it.
const QString HeaderFields = QStringLiteral(
    "PCabFecha, PCabMes, PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, "
    "PCabImpreso, PCabBoleta, PCabBolFPago, PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, "
    "PCabPadNro, PCabPadCuit, PCabPadNom");

// Opens DECLARA on IDECLARA and inserts one row through `record_access::insertRow`. The identity
// comes from `assignIdentity`, then each listed field is set to 0; the first setter that fails
// makes the insert lambda return false.
bool insertDeclaration(db::Database &database, const declaration_store::DeclarationKey &key,
    const Date &DecFecVenc, db::DbError *error)
{
    db::TableCursor row(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
    if (!row.open(error))
        return false;
    const auto status = record_access::insertRow(row, [&](db::TableCursor &r) {
        if (!declaration_store::assignIdentity(r, key, DecFecVenc))
            return false;
        // Fourteen fields are zeroed. DecPresentada is among them, so the new version starts not
        // presented even when the earlier one was marked.
        for (const char *zero : { "DecNroConsP", "DecNroConsU", "DecConsEmitidas", "DecEscNroP",
                 "DecEscNroU", "DecCantEsc", "DecCantEscAnu", "DecTotalPercibido", "DecPagosAdelan",
                 "DecCantPagosAdelan", "DecMontoPagado", "DecMontoDepositar", "DecPresentada",
                 "DecConsAnuladas" })
            if (!r.setValue(QString::fromLatin1(zero), Variant::integer(0)))
                return false;
        return true;
    });
    *error = status.error;
    // The insert's error is copied out first, so a false return carries the reason to the caller.
    return status.ok();
}

// Copies the rows of a deed table (operation lines, parcel sets, parcel lines) that belong to
// the headers of the earlier version, found by each header's own key, under the new sequence.
// Every field the table has comes along.
bool copyDeedRows(
    db::Database &database, const QString &table, const QList<Variant> &params, db::DbError *error)
{
    // The schema supplies the full column list. When no definition is found, false is returned
    // with the error as `tableDef` left it.
    const db::TableDef *def = database.tableDef(table, error);
    if (!def)
        return false;
    QStringList fields, values;
    for (const db::FieldDef &f : def->fields) {
        fields << f.name;
        // The comparison ignores case, so the sequence column is recognised whatever case the
        // schema gives it. For example, a PERDETA line with PCabEsSec 1 under a header of DecSec 1
        // is copied with PCabEsSec 2 when the new DecSec is 2.
        values << (f.name.compare(QLatin1String("PCabEsSec"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("?4")
                : QStringLiteral("t.") + f.name);
    }
    // The names come from the schema, never from outside.
    const QString sql
        = QStringLiteral(
            "INSERT INTO %1 (%2) SELECT %3 FROM %1 t WHERE t.MaeAgente = ?1 AND EXISTS "
            "(SELECT 1 FROM PERCABE h WHERE h.MaeAgente = t.MaeAgente "
            "AND h.PCabEsPro = t.PCabEsPro AND h.PCabEsNro = t.PCabEsNro "
            "AND h.PCabEsAno = t.PCabEsAno AND h.PCabEsBis = t.PCabEsBis "
            "AND h.PCabEsSec = t.PCabEsSec "
            "AND h.DecAno = ?2 AND h.DecMes = ?3 AND h.DecSec = ?5)")
              .arg(table, fields.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // The EXISTS matches each child row to a header of the earlier version by the full deed key,
    // PCabEsSec included, and by period and old DecSec. Rows under other periods or other
    // sequences are not copied.
    return database.execute(sql, params, error);
}

// For DecSec 3 the parameters end in ?4 = 3 and ?5 = 2. For DecSec 0, ?5 is -1, so no header
// matches and only the DECLARA row is created.
bool copyVersion(db::Database &database, const declaration_store::DeclarationKey &key,
    const Date &DecFecVenc, db::DbError *error)
{
    // ?1 to ?3 the period, ?4 the new sequence, ?5 the one before it.
    const QList<Variant> params
        = key.indexValues().mid(0, 4) + QList<Variant> { Variant::integer(qint16(key.DecSec - 1)) };
    // Both PCabEsSec and DecSec of each copied header take ?4. The deed key head and HeaderFields
    // are copied from the old row as they are.
    const QString copyHeaders
        = QStringLiteral("INSERT INTO PERCABE (%1, PCabEsSec, DecAno, DecMes, DecSec, %2) "
                         "SELECT %1, ?4, DecAno, DecMes, ?4, %2 FROM PERCABE "
                         "WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND DecSec = ?5")
              .arg(DeedKeyHead, HeaderFields);
    // The DECLARA row comes first. If its insert fails, the short-circuit skips the header copy
    // and returns false.
    if (!insertDeclaration(database, key, DecFecVenc, error)
        || !database.execute(copyHeaders, params, error))
        return false;
    // Each table is copied with the same five parameters; the first failure stops the loop and
    // leaves the remaining tables uncopied.
    for (const char *table : { "PERDETA", "PERPADRON", "PERPADRON1" })
        if (!copyDeedRows(database, QString::fromLatin1(table), params, error))
            return false;
    return true;
}

} // namespace

// The lambda works on the connection `runWrite` hands it (`d`), not directly on `database`.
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
    // The sequence check happens before any write is started, so a refused sequence touches
    // nothing.
    if (!declaration_store::sequenceFits(DecSec))
        return false;
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        return copyVersion(database, key, DecFecVenc, error);
    });
}

} // namespace PGENERARECTIF_MOD
