// The reloads a user waits for, through the real code from the table cursor to the grid's first
// screen, on 50,000 rows: the taxpayer roll (F5 of its panel, in name order), the agent list,
// and a 27-column list of deeds as wide as the deed list will be. Medians of several runs.
#include "agents/wagentes.h"
#include "agents/wpadron.h"
#include "bench_side_by_side.h"
#include "frame/app_start.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/pinicio_mod.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "runtime/app_database.h"
#include "runtime/work_table.h"
#include "runtime/work_table_model.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int Rows = 50000;
constexpr int Runs = 7;

struct Installation
{
    QTemporaryDir dir;
    app_start::Settings settings;
    std::unique_ptr<db::Database> db;

    Installation()
    {
        settings.dataPath = dir.path() + QLatin1Char('/');
        settings.graphPath = settings.dataPath;
        settings.dbPassword = QStringLiteral("bench-password");
        QString message;
        db = app_start::openAppDatabase(settings, &message);
        db::DbError e;
        if (!db || !PINICIO_MOD::UpgradeDatabase(*db, &e)) {
            std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(message + e.text));
            std::abort();
        }
        const QString n = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                              .arg(Rows - 1);
        // Names in an order of their own, so the walk by name visits the table's pages out of
        // order as the real roll does.
        const QString roll = n
            + QStringLiteral(
                "INSERT INTO PADRON SELECT i - 17232, 'S-1', 'CONTRIBUYENTE ' || ((i * 7919) % "
                "%1), 1 + i % 3, 200000000000000 + i * 10000, 'AVENIDA SIEMPRE VIVA', 100 + i % "
                "900, '1', 'A', '', 1 + i % 50 FROM n")
                  .arg(Rows);
        const QString agents = n
            + QStringLiteral(
                "INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeTit_ads, MaeNroReg, "
                "MaeCalle, LocCod, MaeTel, MaeMail) SELECT 'S-' || i, 'ESCRIBANO ' || ((i * "
                "7919) % %1), 203000000000000 + i * 10000, 'T', i % 900, 'CALLE 9 DE JULIO', 1 + "
                "i % 50, '0342-4550000', 'escribania' || i || '@correo.com.ar' FROM n")
                  .arg(Rows);
        const QString deeds = n
            + QStringLiteral(
                "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                "PCabEsSec, DecAno, DecMes, DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, "
                "PCabCantOper, PCabAnula, PCabFecGraba, PCabImpreso, PCabBoleta, PCabBolFPago, "
                "PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, PCabPadNro, PCabPadCuit, "
                "PCabPadNom) SELECT 'S-1234', 'A', i + 1, 2024, 0, 0, 2024, 1 + i % 12, 0, "
                "'2024-0' || (1 + i % 9) || '-1' || (i % 10), 1 + i % 12, 2024, 1234567 + i * "
                "31, 1 + i % 4, 'N', '2024-0' || (1 + i % 9) || '-2' || (i % 9), i % 2, 800000 + "
                "i, '2024-1' || (i % 3) || '-0' || (1 + i % 9), 70000 + i, 2024, 9000 + i, "
                "2024, i % 500, 200000000000000 + i * 10000, 'CONTRIBUYENTE NUMERO ' || ((i * "
                "7) % %1) FROM n")
                  .arg(Rows);
        if (!db->beginTrans(&e) || !db->execute(roll, {}, &e) || !db->execute(agents, {}, &e)
            || !db->execute(deeds, {}, &e) || !db->commitTrans(&e)) {
            std::fprintf(stderr, "cannot fill the database: %s\n", qPrintable(e.text));
            std::abort();
        }
        setAppDb(db.get());
    }
};

// Reload and paint the first screen of the grid.
double reloadAndPaint(PanelGrid *grid)
{
    return bench::timed([grid] {
        grid->reload(true);
        grid->grid()->viewport()->repaint();
    });
}

void report(const char *what, const std::vector<double> &ms, double goal)
{
    const double m = bench::median(ms);
    std::printf(
        "%-62s %8.1f ms  (goal under %.0f ms: %s)\n", what, m, goal, m < goal ? "met" : "NOT MET");
    std::fflush(stdout);
}

// The deeds of one agent as the deed list shows them: 27 columns, read by the cursor into the
// grid's work table, and the first screen drawn from it.
struct DeedList
{
    QStringList fields { "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis",
        "PCabEsSec", "PCabFecha", "PCabPadNro", "PCabCantOper", "PCabTotalSel", "PCabPadNom",
        "PCabPadCuit", "PCabNroCons", "PCabAnoCons", "PCabBoleta", "PCabBolFPago", "PCabFecGraba",
        "PCabMes", "PCabAno", "PCabImpreso", "PCabAnula", "DecAno", "DecMes", "DecSec",
        "PCabBolNLiq", "PCabBolALiq", "PCabNroCons" };
    std::unique_ptr<WorkTable> table;
    WorkTableModel *model = nullptr;
    DataGrid *grid = nullptr;

    explicit DeedList(QWidget *parent)
    {
        const db::TableDef *def = AppDb()->tableDef("PERCABE");
        QList<db::FieldDef> columns;
        for (int i = 0; i < fields.size(); ++i) {
            db::FieldDef f = *def->field(fields[i]);
            f.name = QStringLiteral("C%1").arg(i); // the last column repeats one field
            columns << f;
        }
        table = WorkTable::create(columns);
        model = new WorkTableModel(table.get(), parent);
        grid = new DataGrid(parent);
        grid->resize(900, 600);
        grid->setModel(model);
        grid->show();
    }

    double reload()
    {
        return bench::timed([this] {
            db::TableCursor c(*AppDb(), "PERCABE", "IPERCABE1", true);
            c.open();
            WorkTable::Refill refill(*table);
            std::vector<Variant> row(size_t(fields.size()));
            for (c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-1234" }); !c.eof();
                 c.moveNext()) {
                for (int i = 0; i < fields.size(); ++i)
                    row[size_t(i)] = c.value(fields[i]);
                refill.append(row.data(), int(row.size()));
            }
            if (!refill.commit() || refill.lines() != Rows)
                std::abort();
            grid->setCurrentCell(0, 0);
            grid->viewport()->repaint();
        });
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Installation inst;
    QV_DISP_MOD::setProgramEnd([] {});
    registerAgentListPanels();
    registerTaxpayerPanels();
    MainForm main;
    main.resize(1200, 800);
    main.show();
    QApplication::processEvents();
    std::printf("reload of %d rows, from the cursor to the grid's first screen\n", Rows);

    std::vector<double> roll, agents, deeds;
    // The roll is modal: the runs go on inside its wait, then it closes.
    QTimer::singleShot(0, [&] {
        WPADRON *panel = Panel::openedInstance<WPADRON>();
        if (!panel)
            std::abort();
        for (int i = 0; i < Runs; ++i)
            roll.push_back(reloadAndPaint(panel->list()));
        if (panel->list()->rowCount() != Rows)
            std::abort();
        panel->closePanel();
    });
    qint16 number = 0, option = 0;
    WPADRON::QVObjDsp(number, option);
    report("taxpayer roll (F5), name order", roll, 150);

    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    WAGENTES *list = Panel::openedInstance<WAGENTES>();
    if (!list)
        std::abort();
    for (int i = 0; i < Runs; ++i)
        agents.push_back(reloadAndPaint(list->panelGrid()));
    if (list->panelGrid()->rowCount() != Rows)
        std::abort();
    list->closePanel();
    report("agent list", agents, 150);

    QWidget host;
    DeedList deedList(&host);
    for (int i = 0; i < Runs; ++i)
        deeds.push_back(deedList.reload());
    report("27-column deed list", deeds, 100);

    for (QMdiSubWindow *w : main.mdiArea()->subWindowList())
        delete w;
    setAppDb(nullptr);
    return 0;
}
