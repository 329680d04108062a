// The reloads a user waits for, through the real code from the table cursor to the grid's first
// screen, on 50,000 rows: the taxpayer roll (F5 of its panel, in name order), the agent list,
// and a 27-column list of deeds as wide as the deed list will be. Each beside the least the
// engine itself needs for the same rows: the same walk, the same columns converted, the loader's
// name match, and the insert into a table of the grid's columns in the work database; the two
// run in turns and the medians and the median ratio are printed.
#include "agents/wagentes.h"
#include "agents/wpadron.h"
#include "bench_raw_engine.h"
#include "bench_side_by_side.h"
#include "frame/app_start.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/pinicio_mod.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/engine.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/app_database.h"
#include "runtime/qv_stdfu_mod.h"
#include "runtime/qv_stdfu_mod_work.h"
#include "runtime/text_match.h"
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

// The engine alone: the rows of a query in its order, its columns converted as the layer
// converts them (a name column trimmed and matched as the loaders match it), and inserted in one
// transaction into a table of the same columns, each row with its line.
class RawReload
{
public:
    RawReload(const QString &select, const QList<db::FieldDef> &columns, int nameColumn)
        : m_select(select)
        , m_columns(columns)
        , m_nameColumn(nameColumn)
    {
        qv_stdfu_mod::WorkDatabase(1);
        static int serial = 0;
        m_table = QStringLiteral("raw_reload_%1").arg(++serial);
        QStringList declared { QStringLiteral("line INTEGER") }, marks { QStringLiteral("?") };
        for (int i = 0; i < columns.size(); ++i) {
            declared << QStringLiteral("c%1 %2").arg(i).arg(columns[i].declaredType());
            marks << QStringLiteral("?");
        }
        bench::rawExec(work(),
            QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(m_table, declared.join(QStringLiteral(", "))));
        bench::rawExec(work(), QStringLiteral("CREATE INDEX %1_line ON %1 (line)").arg(m_table));
        m_insert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                       .arg(m_table, marks.join(QStringLiteral(", ")));
    }

    double run() const
    {
        return bench::timed([this] {
            const QString pattern = qv_stdfu_mod::LikeToPattern(QStringLiteral("%"));
            bench::rawExec(work(), QStringLiteral("BEGIN"));
            bench::rawExec(work(), QStringLiteral("DELETE FROM %1").arg(m_table));
            sqlite3_stmt *read = bench::rawPrepare(db::engineHandle(*AppDb()), m_select);
            sqlite3_stmt *insert = bench::rawPrepare(work(), m_insert);
            std::vector<Variant> row(size_t(m_columns.size()));
            int line = 0;
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int i = 0; i < m_columns.size(); ++i)
                    row[size_t(i)] = bench::rawValue(read, i, m_columns[i].type);
                if (m_nameColumn >= 0) {
                    const QString name = trimRight(row[size_t(m_nameColumn)].toText());
                    if (!text_match::matches(name, pattern, Qt::CaseInsensitive))
                        continue;
                    row[size_t(m_nameColumn)] = name;
                }
                sqlite3_reset(insert);
                sqlite3_bind_int64(insert, 1, line++);
                for (int i = 0; i < m_columns.size(); ++i)
                    bench::rawBind(insert, i + 2, row[size_t(i)], m_columns[i].type);
                if (sqlite3_step(insert) != SQLITE_DONE)
                    std::abort();
            }
            sqlite3_finalize(insert);
            sqlite3_finalize(read);
            bench::rawExec(work(), QStringLiteral("COMMIT"));
            if (line != Rows)
                std::abort();
        });
    }

private:
    static sqlite3 *work() { return db::engineHandle(*WorkDb()); }

    QString m_select;
    QList<db::FieldDef> m_columns;
    int m_nameColumn;
    QString m_table;
    QString m_insert;
};

QList<db::FieldDef> fieldsOf(const QString &table, const QStringList &names)
{
    QList<db::FieldDef> out;
    for (const auto &n : names)
        out << *AppDb()->tableDef(table)->field(n);
    return out;
}

void report(const bench::Comparison &c, double goal)
{
    std::printf("  reload %.1f ms (goal under %.0f ms: %s); the engine alone %.1f ms\n", c.layerMs,
        goal, c.layerMs < goal ? "met" : "NOT MET", c.rawMs);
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

    bench::header("reload", "engine alone");
    const QStringList rollFields { "PadronNro", "PadronNomCont", "PadronCuitCont", "PadronTipo" };
    const RawReload rawRoll(QStringLiteral("SELECT %1 FROM PADRON ORDER BY PadronNomCont COLLATE "
                                           "NOCASE, PadronNro, rowid")
                                .arg(rollFields.join(QStringLiteral(", "))),
        fieldsOf("PADRON", rollFields), 1);
    // The roll is modal: the runs go on inside its wait, then it closes.
    QTimer::singleShot(0, [&] {
        WPADRON *panel = Panel::openedInstance<WPADRON>();
        if (!panel)
            std::abort();
        report(bench::sideBySide(
                   "taxpayer roll (F5), name order", Runs,
                   [&] { return reloadAndPaint(panel->list()); }, [&] { return rawRoll.run(); }),
            150);
        if (panel->list()->rowCount() != Rows)
            std::abort();
        panel->closePanel();
    });
    qint16 number = 0, option = 0;
    WPADRON::QVObjDsp(number, option);

    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    WAGENTES *list = Panel::openedInstance<WAGENTES>();
    if (!list)
        std::abort();
    const QStringList agentFields { "MaeAgente", "MaeNombre", "MaeCuit", "MaeTit_ads" };
    const RawReload rawAgents(QStringLiteral("SELECT %1 FROM MAESTRO ORDER BY MaeAgente, rowid")
                                  .arg(agentFields.join(QStringLiteral(", "))),
        fieldsOf("MAESTRO", agentFields), 1);
    report(bench::sideBySide(
               "agent list", Runs, [&] { return reloadAndPaint(list->panelGrid()); },
               [&] { return rawAgents.run(); }),
        150);
    if (list->panelGrid()->rowCount() != Rows)
        std::abort();
    list->closePanel();

    QWidget host;
    DeedList deedList(&host);
    const RawReload rawDeeds(
        QStringLiteral("SELECT %1 FROM PERCABE WHERE MaeAgente >= 'S-1234' ORDER BY MaeAgente, "
                       "DecAno, DecMes, DecSec, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                       "PCabEsSec, rowid")
            .arg(deedList.fields.join(QStringLiteral(", "))),
        fieldsOf("PERCABE", deedList.fields), -1);
    report(bench::sideBySide(
               "27-column deed list", Runs, [&] { return deedList.reload(); },
               [&] { return rawDeeds.run(); }),
        100);

    for (QMdiSubWindow *w : main.mdiArea()->subWindowList())
        delete w;
    setAppDb(nullptr);
    return 0;
}
