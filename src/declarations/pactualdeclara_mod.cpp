/*
 * Recomputes a declaration's totals: one aggregate SQL statement over the PERCABE headers of the
 * declaration fills a Totals, and the figures are written to the DECLARA row only when they differ
 * from what it holds. recompute runs the row look-up, the replaced-declaration check, the
 * computation and the write inside one write transaction. Execute runs that on the application's
 * database, shows a failure and reports progress through the sink set by setProgressSink, kept in
 * a function-local static.
 */
#include "declarations/pactualdeclara_mod.h"

#include "deeds/declaration_period.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/format/qv_stdfu_mod.h"

#include <algorithm>

namespace PACTUALDECLARA_MOD {

namespace {

ProgressSink &progressSink()
{
    // A function-local static, so the sink exists at its first use whatever the order of static
    // initialisation.
    static ProgressSink sink;
    return sink;
}

const QString AnnulledMark = QStringLiteral("S");

// ?1 to ?4 the declaration key, ?5 the annulled mark, ?6 the empty date.
const QString TotalsSql = QStringLiteral(
    "SELECT COUNT(*), "
    "COUNT(CASE WHEN d.PCabAnula = ?5 THEN 1 END), "
    "COUNT(CASE WHEN d.PCabBolFPago <> ?6 THEN 1 END), "
    "SUM(CASE WHEN d.PCabBolFPago <> ?6 THEN d.PCabTotalSel END), "
    "COUNT(CASE WHEN d.PCabNroCons > 0 THEN 1 END), "
    "MIN(CASE WHEN d.PCabNroCons > 0 THEN d.PCabNroCons END), "
    "MAX(CASE WHEN d.PCabNroCons > 0 THEN d.PCabNroCons END), "
    "SUM(CASE WHEN d.PCabAnula = ?5 THEN NULL ELSE d.PCabTotalSel END), "
    "COUNT(CASE WHEN d.PCabNroCons > 0 AND EXISTS (SELECT 1 FROM CONSTANCIA c "
    "  WHERE c.MaeAgente = ?1 AND c.ConstaAno = IFNULL(d.PCabAnoCons, 0) "
    "  AND c.ConstaNro = d.PCabNroCons AND c.ConstaAnu = 1) THEN 1 END), "
    "(SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
    "  AND DecSec = ?4 ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec LIMIT 1), "
    "(SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
    "  AND DecSec = ?4 ORDER BY PCabEsPro DESC, PCabEsNro DESC, PCabEsAno DESC, "
    "  PCabEsBis DESC, PCabEsSec DESC LIMIT 1) "
    "FROM PERCABE d WHERE d.MaeAgente = ?1 AND d.DecAno = ?2 AND d.DecMes = ?3 "
    "AND d.DecSec = ?4");

// Every field is compared as a currency value, counts included, so a stored 3 matches a computed
// 3; a single null or differing stored field makes the whole set of thirteen be written.
bool storeTotals(db::TableCursor &row, const Totals &t, db::DbError *error)
{
    const QList<QPair<QString, Variant>> fields {
        { QStringLiteral("DecCantEsc"), Variant::longValue(t.DecCantEsc) },
        { QStringLiteral("DecCantEscAnu"), Variant::longValue(t.DecCantEscAnu) },
        { QStringLiteral("DecCantPagosAdelan"), Variant::longValue(t.DecCantPagosAdelan) },
        { QStringLiteral("DecConsEmitidas"), Variant::longValue(t.DecConsEmitidas) },
        { QStringLiteral("DecEscNroP"), Variant::longValue(t.DecEscNroP) },
        { QStringLiteral("DecEscNroU"), Variant::longValue(t.DecEscNroU) },
        { QStringLiteral("DecMontoDepositar"), t.DecMontoDepositar },
        { QStringLiteral("DecMontoPagado"), t.DecMontoPagado },
        { QStringLiteral("DecNroConsP"), Variant::longValue(t.DecNroConsP) },
        { QStringLiteral("DecNroConsU"), Variant::longValue(t.DecNroConsU) },
        { QStringLiteral("DecPagosAdelan"), t.DecPagosAdelan },
        { QStringLiteral("DecTotalPercibido"), t.DecTotalPercibido },
        { QStringLiteral("DecConsAnuladas"), Variant::longValue(t.DecConsAnuladas) },
    };
    // Figures that stand already are not written again: nothing to commit, and a declaration
    // looked at without a change is not rewritten.
    const bool standing = std::all_of(fields.begin(), fields.end(), [&](const auto &field) {
        const Variant stored = row.value(field.first);
        return !stored.isNull() && stored.toCurrency() == field.second.toCurrency();
    });
    if (standing)
        return true;
    if (!row.edit(error))
        return false;
    for (const auto &[name, value] : fields)
        if (!row.setValue(name, value, error)) {
            // One refused field cancels the edit, so the row is never left half written.
            row.cancelUpdate();
            return false;
        }
    return row.update(error);
}

} // namespace

bool computeTotals(db::Database &database, const declaration_store::DeclarationKey &key,
    Totals *totals, db::DbError *error)
{
    // The key becomes ?1 to ?4 because indexValues keeps the order agent, year, month, sequence;
    // the mark and the empty date follow as ?5 and ?6.
    const QList<Variant> params = key.indexValues() + QList<Variant> { AnnulledMark, EmptyDate };
    db::Dynaset rows(database, TotalsSql, params);
    // An aggregate without GROUP BY yields one row even for a declaration without deeds, so this
    // fails only when the statement fails.
    if (!declaration_store::readOneRow(rows, error))
        return false;
    // The column indexes follow the select list: 0 all deeds, 1 annulled, 2 and 3 advance payments
    // counted and summed, 4 to 6 certificates issued with their smallest and largest number, 7
    // total perceived, 8 annulled certificates, 9 and 10 first and last deed number.
    auto count = [&](int i) { return qint32(rows.value(i).toInt64()); };
    auto money = [&](int i) { return Currency::fromRaw(rows.value(i).toInt64()); };
    // Totals starts at zeros, so DecMontoDepositar stays 0 unless more was perceived than
    // advanced: 1,500.00 perceived with 400.00 advanced gives 1,100.00, while 2,000.00 advanced
    // leaves 0; DecMontoPagado is never set here.
    Totals t;
    t.DecCantEsc = count(0);
    t.DecCantEscAnu = count(1);
    t.DecCantPagosAdelan = count(2);
    t.DecPagosAdelan = money(3);
    t.DecConsEmitidas = count(4);
    t.DecNroConsP = count(5);
    t.DecNroConsU = count(6);
    t.DecTotalPercibido = money(7);
    t.DecConsAnuladas = count(8);
    t.DecEscNroP = count(9);
    t.DecEscNroU = count(10);
    // What was perceived less what was paid in advance, whatever the order of the deeds; never
    // below 0. Without a deed in effect nothing is perceived, so nothing is to deposit.
    if (t.DecTotalPercibido > t.DecPagosAdelan)
        t.DecMontoDepositar = t.DecTotalPercibido - t.DecPagosAdelan;
    // An amount beyond the range is refused, never stored, printed or presented.
    for (const Currency &amount : { t.DecPagosAdelan, t.DecTotalPercibido, t.DecMontoDepositar })
        if (amount.isOverflow()) {
            *error = db::overflowError();
            // *totals is left untouched, and the caller's && skips storeTotals, so nothing is
            // written and the transaction does not commit.
            return false;
        }
    *totals = t;
    return true;
}

Result recompute(db::Database &database, const declaration_store::DeclarationKey &key,
    Totals *totals, db::DbError *error)
{
    // notFound and replaced tell apart the ways the work returns false, since runWrite only says
    // whether it committed.
    bool notFound = false;
    bool replaced = false;
    const bool committed = deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) {
            db::TableCursor row(d, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
            if (!row.open(e))
                return false;
            if (!record_access::find(row, key.indexValues())) {
                // A miss is NotFound only when the cursor had no read error; otherwise it stays a
                // failure.
                notFound = deed_store::readOk(row, e);
                return false;
            }
            QString latest;
            if (!declaration_period::replacedBy(
                    d, key.MaeAgente, key.DecAno, key.DecMes, key.DecSec, &latest, e))
                return false;
            // Returning false keeps the declared figures unwritten; replaced turns that into Kept
            // rather than a failure.
            if (!latest.isEmpty()) {
                replaced = true;
                return false;
            }
            // *totals is filled before storeTotals runs, so it may hold figures that were not
            // stored; only Updated says they were.
            return computeTotals(d, key, totals, e) && storeTotals(row, *totals, e);
        },
        error);
    if (committed)
        return Result::Updated;
    if (replaced)
        return Result::Kept;
    return notFound ? Result::NotFound : Result::Failed;
}

Result Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    // When AppDb gives no connection, result stays Failed and this no-database error is what the
    // user sees.
    db::DbError error = noAppDbError();
    Result result = Result::Failed;
    Totals totals;
    if (db::Database *database = AppDb()) {
        error.clear();
        result = recompute(*database, key, &totals, &error);
    }
    if (result == Result::Failed) {
        deed_store::showError(error);
        return result;
    }
    // Progress appears only after a stored recomputation with at least one deed: a last deed
    // number of 1234 is shown as "Nro:" followed by 1234 in six characters; Kept and NotFound show
    // nothing.
    if (result == Result::Updated && totals.DecCantEsc > 0 && progressSink())
        progressSink()(QStringLiteral("Nro:")
            + qv_stdfu_mod::NumToText(Variant::longValue(totals.DecEscNroU), 6, 0));
    return result;
}

void setProgressSink(ProgressSink sink)
{
    // Replaces any earlier sink; an empty one silences the progress text, since Execute tests the
    // sink before calling it.
    progressSink() = std::move(sink);
}

} // namespace PACTUALDECLARA_MOD
