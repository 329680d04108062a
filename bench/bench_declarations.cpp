// Recomputing the totals of a declaration of 5,000 deeds and 15,000 operation lines (a tenth of
// them annulled, a third with paid slips, most with certificates, beside other periods of the
// agent), next to the same totals computed by one SQL statement on the same file, both when the
// figures stand and after a deed changed (the row is then written and committed, before either
// side's run). The two run in turns; the medians and the median of the rounds' ratios are
// printed. The recomputation must stay under 100 ms and within twice the statement's time.
#include "declarations/pactualdeclara_mod.h"
#include "platform/db/engine.h"

#include "bench_deeds_data.h"
#include "bench_raw_engine.h"
#include "bench_side_by_side.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

const int Deeds = bench::sized(5000, 200);
constexpr int LinesPerDeed = 3;
constexpr int OtherPeriods = 3;
const int Rounds = bench::rounds(9);

const declaration_store::DeclarationKey Key { "S-1", 2024, 9, 0 };

struct Data : bench::DeedsDatabase
{
    Data()
    {
        db::Transaction t(*db);
        db::DbError e;
        if (!t.begin(&e))
            bench::fail("cannot fill the database: " + e.text);
        db::TableCursor declaration(*db, "DECLARA", "IDECLARA");
        db::TableCursor header(*db, "PERCABE", "IPERCABE");
        db::TableCursor line(*db, "PERDETA", "IPERDETA");
        db::TableCursor certificate(*db, "CONSTANCIA", "ICONSTANCIA");
        bench::opened({ &declaration, &header, &line, &certificate });
        int certificateNumber = 0;
        for (int month = 9; month > 9 - OtherPeriods - 1; --month) {
            declaration.addNew();
            declaration.setValue("MaeAgente", "S-1");
            declaration.setValue("DecAno", Variant::integer(2024));
            declaration.setValue("DecMes", Variant::integer(int16_t(month)));
            declaration.setValue("DecSec", Variant::integer(0));
            bench::written(declaration);
            // A third with a paid slip; four deeds in five with a certificate.
            const auto deed = [&](db::TableCursor &h, int i) {
                h.setValue("PCabBolFPago",
                    i % 3 == 0 ? *Date::fromYmd(2024, month, 1 + i % 28) : EmptyDate);
                if (i % 5 == 4)
                    return;
                ++certificateNumber;
                h.setValue("PCabNroCons", Variant::longValue(certificateNumber));
                h.setValue("PCabAnoCons", Variant::integer(2024));
                certificate.addNew();
                bench::setDeedKey(certificate, month * 10000 + i);
                certificate.setValue("ConstaAno", Variant::integer(2024));
                certificate.setValue("ConstaNro", Variant::longValue(certificateNumber));
                certificate.setValue("ConstaAnu", Variant::integer(i % 10 == 3 ? 1 : 0));
                bench::written(certificate);
            };
            bench::addDeeds(header, line, month, Deeds, LinesPerDeed, deed);
        }
        if (!t.commit(&e))
            bench::fail("cannot fill the database: " + e.text);
    }
};

Data &data()
{
    static Data d;
    return d;
}

PACTUALDECLARA_MOD::Totals recompute()
{
    PACTUALDECLARA_MOD::Totals totals;
    db::DbError error;
    if (PACTUALDECLARA_MOD::recompute(*data().db, Key, &totals, &error)
        != PACTUALDECLARA_MOD::Result::Updated)
        bench::fail("recomputation failed: " + error.text);
    return totals;
}

// The thirteen figures by one statement on the engine, with no layer between.
PACTUALDECLARA_MOD::Totals rawStatement()
{
    static const char *const sql
        = "SELECT COUNT(*), SUM(PCabAnula = 'S'), "
          "SUM(PCabBolFPago <> '0100-01-01'), "
          "SUM(CASE WHEN PCabBolFPago <> '0100-01-01' THEN PCabTotalSel END), "
          "SUM(PCabNroCons > 0), MIN(NULLIF(PCabNroCons, 0)), MAX(PCabNroCons), "
          "SUM(CASE WHEN PCabAnula = 'S' THEN 0 ELSE PCabTotalSel END), "
          "SUM(PCabNroCons > 0 AND EXISTS (SELECT 1 FROM CONSTANCIA c WHERE c.MaeAgente = "
          "?1 AND c.ConstaAno = d.PCabAnoCons AND c.ConstaNro = d.PCabNroCons AND "
          "c.ConstaAnu = 1)), "
          "(SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
          "AND DecSec = ?4 ORDER BY PCabEsPro, PCabEsNro LIMIT 1), "
          "(SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
          "AND DecSec = ?4 ORDER BY PCabEsPro DESC, PCabEsNro DESC LIMIT 1) "
          "FROM PERCABE d WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND DecSec = ?4";
    sqlite3_stmt *s = bench::rawPrepare(db::engineHandle(*data().db), QString::fromLatin1(sql));
    sqlite3_bind_text(s, 1, "S-1", -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 2, Key.DecAno);
    sqlite3_bind_int(s, 3, Key.DecMes);
    sqlite3_bind_int(s, 4, Key.DecSec);
    PACTUALDECLARA_MOD::Totals t;
    if (sqlite3_step(s) == SQLITE_ROW) {
        auto n = [&](int i) { return qint32(sqlite3_column_int64(s, i)); };
        auto m = [&](int i) { return Currency::fromRaw(sqlite3_column_int64(s, i)); };
        t.DecCantEsc = n(0);
        t.DecCantEscAnu = n(1);
        t.DecCantPagosAdelan = n(2);
        t.DecPagosAdelan = m(3);
        t.DecConsEmitidas = n(4);
        t.DecNroConsP = n(5);
        t.DecNroConsU = n(6);
        t.DecTotalPercibido = m(7);
        t.DecConsAnuladas = n(8);
        t.DecEscNroP = n(9);
        t.DecEscNroU = n(10);
        t.DecMontoDepositar = t.DecTotalPercibido - t.DecPagosAdelan;
    } else
        bench::fail("the statement failed");
    sqlite3_finalize(s);
    return t;
}

// One deed's total changes between runs, as when the user worked on the declaration.
int changes = 0;
void changeOneDeed()
{
    db::DbError e;
    if (!data().db->execute("UPDATE PERCABE SET PCabTotalSel = ? WHERE MaeAgente = 'S-1' AND "
                            "DecMes = 9 AND PCabEsNro = 90001",
            { Currency::fromRaw(1000000 + (++changes % 2) * 50000) }, &e)
        || data().db->changes() != 1)
        bench::fail("cannot change the deed: " + e.text);
}

PACTUALDECLARA_MOD::Totals recomputeAfterAChange()
{
    changeOneDeed();
    return recompute();
}

// One run, timed; a change before it, when asked, is made outside the time taken.
double timedRun(PACTUALDECLARA_MOD::Totals (*run)(), bool change = false)
{
    return bench::timed([run] { benchmark::DoNotOptimize(run()); },
        change ? std::function<void()>(changeOneDeed) : std::function<void()>());
}

} // namespace

int main()
{
    data();
    // Each side is taken in its own statement: the change must come before the statement.
    const auto fresh = recompute();
    const bool freshAgrees = fresh == rawStatement();
    const auto afterChange = recomputeAfterAChange();
    if (!freshAgrees || !(afterChange == rawStatement()))
        bench::fail("the recomputation and the statement disagree");
    bench::header("recomputation", "one statement");
    const QByteArray standing
        = QStringLiteral("totals of %1 deeds, figures standing").arg(bench::count(Deeds)).toUtf8();
    const QByteArray afterAChange = QStringLiteral("totals of %1 deeds, after a deed changed")
                                        .arg(bench::count(Deeds))
                                        .toUtf8();
    const auto unchanged = bench::sideBySide(
        standing.constData(), Rounds, [] { return timedRun(recompute); },
        [] { return timedRun(rawStatement); }, 2.0);
    const auto changed = bench::sideBySide(
        afterAChange.constData(), Rounds, [] { return timedRun(recompute, true); },
        [] { return timedRun(rawStatement, true); }, 2.0);
    std::printf("goal: under 100 ms (%.1f ms and %.1f ms: %s) and a ratio under 2\n",
        unchanged.layerMs, changed.layerMs,
        bench::verdict(unchanged.layerMs < 100 && changed.layerMs < 100));
    return 0;
}
