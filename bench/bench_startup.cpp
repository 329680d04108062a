// Start-up to the main panel on a database of realistic size (100,000 deeds with 300,000
// operation lines): opening the encrypted file, the schema upgrade of every start, the main
// window and the main panel with its version. The data set is built once.
#include "frame/app_start.h"
#include "frame/mainform.h"
#include "frame/pinicio_mod.h"
#include "frame/qv_disp_mod.h"
#include "frame/schema.h"
#include "frame/ukolva.h"
#include "platform/db/statement.h"
#include "runtime/app_database.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Deeds = 100000;
constexpr int LinesPerDeed = 3;

struct Installation
{
    QTemporaryDir dir;
    app_start::Settings settings;

    Installation()
    {
        settings.dataPath = dir.path() + QLatin1Char('/');
        settings.graphPath = settings.dataPath;
        settings.dbPassword = QStringLiteral("bench-password");
        QString message;
        auto d = app_start::openAppDatabase(settings, &message);
        db::DbError e;
        if (!d || !PINICIO_MOD::UpgradeDatabase(*d, &e)) {
            std::fprintf(stderr, "cannot build the data set: %s\n", qPrintable(message + e.text));
            std::abort();
        }
        // Ten agents, each with its deeds of protocol "A" over several years.
        const QString deeds = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
            "PCabEsSec, DecAno, DecMes, DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, "
            "PCabCantOper, PCabAnula) "
            "SELECT 'S-' || (i % 10), 'A', i / 10 + 1, 2010 + (i / 10) % 8, 0, 0, "
            "2010 + (i / 10) % 8, i % 12 + 1, 0, '2013-05-02', i % 12 + 1, "
            "2010 + (i / 10) % 8, 1234500, %2, 'N' FROM n")
                                  .arg(Deeds - 1)
                                  .arg(LinesPerDeed);
        const QString lines = QStringLiteral(
            "WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
            "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, "
            "PCabEsBis, PCabEsSec, PDetOperaNro, PDetOperaDesc, PDetAlic, PDetBImp, "
            "PDetImpCalc, PDetImpSel, PDetPercibe) "
            "SELECT j, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
            "100 + j, 'Compraventa de inmuebles', 15000, 1000000000, 1500000, 1500000, 'S' "
            "FROM PERCABE, k")
                                  .arg(LinesPerDeed);
        if (!d->beginTrans(&e) || !d->execute(deeds, {}, &e) || !d->execute(lines, {}, &e)
            || !d->commitTrans(&e)) {
            std::fprintf(stderr, "cannot build the data set: %s\n", qPrintable(e.text));
            std::abort();
        }
        if (count(*d, "PERCABE") != Deeds || count(*d, "PERDETA") != Deeds * LinesPerDeed) {
            std::fprintf(stderr, "the data set is incomplete\n");
            std::abort();
        }
    }

    static qint64 count(db::Database &d, const char *table)
    {
        db::Statement stmt(d, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        return stmt.step() == db::Statement::Step::Row ? stmt.int64(0) : -1;
    }
};

Installation &installation()
{
    static Installation i;
    return i;
}

void BM_StartupToMainPanel(benchmark::State &state)
{
    Installation &inst = installation();
    QV_DISP_MOD::setProgramEnd([] {});
    for (auto _ : state) {
        QString message;
        auto d = app_start::openAppDatabase(inst.settings, &message);
        if (!d) {
            state.SkipWithError(qPrintable(message));
            break;
        }
        setAppDb(d.get());
        auto *main = new MainForm();
        main->show();
        QV_DISP_MOD::AppRefCount(+1);
        UKOLVA::QVObjDsp();
        QV_DISP_MOD::AppRefCount(-1);
        QCoreApplication::processEvents();

        state.PauseTiming();
        if (!Panel::openedInstance<UKOLVA>())
            state.SkipWithError("the main panel did not open");
        main->close();
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            delete w;
        delete main;
        setAppDb(nullptr);
        d.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainPanel)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    installation();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
