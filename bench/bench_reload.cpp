// The reloads a user waits for, each through its panel's own F5 from the table cursor to the
// grid's first screen: the taxpayer roll (in name order), the agent list and the deed list of a
// declaration, 50,000 rows each. Beside each, the engine alone reads the same rows and columns
// in the same order into memory, converted into the program's values, and nothing more (for the
// roll, then puts them in the alphabet's order by name with the list's comparison, as the list
// does after its read). The two run in turns; the medians and the median of the rounds' ratios
// are printed. Then the agent
// list at 1,000, 10,000 and 100,000 agents: the time of a row must not grow with the rows.
#include "agents/wagentes.h"
#include "agents/wpadron.h"
#include "bench_lists.h"
#include "bench_raw_engine.h"
#include "bench_side_by_side.h"
#include "deedlist/woperaciones.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/engine.h"
#include "platform/grid/datagrid.h"
#include "platform/values/spanish_order.h"
#include "runtime/data/app_database.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

const int Rows = bench::sized(50000, 1000);
const int Rounds = bench::rounds(9);

// The engine alone: a statement's rows in its order, every column converted into the program's
// value of the field's type and kept in memory (memory made ready before the timing, so the
// engine's side pays for no allocation of its own); with a sort column, the rows are then put in
// the alphabet's order of that column's texts, ties in the statement's order.
class RawRead
{
public:
    RawRead(const QString &table, const QStringList &fields, const QString &rest,
        const QList<QByteArray> &texts, int expected, int sortColumn = -1)
        : m_sql(QStringLiteral("SELECT %1 FROM %2 %3")
                    .arg(fields.join(QStringLiteral(", ")), table, rest))
        , m_texts(texts)
        , m_expected(expected)
        , m_sortColumn(sortColumn)
    {
        for (const auto &f : fields)
            m_types << AppDb()->tableDef(table)->field(f)->type;
        m_kept.resize(size_t(expected) * size_t(fields.size()));
        m_order.resize(size_t(expected));
    }

    double run() const
    {
        return bench::timed([this] {
            sqlite3_stmt *s = bench::rawPrepare(db::engineHandle(*AppDb()), m_sql);
            for (int i = 0; i < m_texts.size(); ++i)
                sqlite3_bind_text(
                    s, i + 1, m_texts[i].constData(), int(m_texts[i].size()), SQLITE_STATIC);
            const int columns = int(m_types.size());
            int rows = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                if (rows == m_expected)
                    std::abort();
                Variant *row = &m_kept[size_t(rows++) * size_t(columns)];
                for (int c = 0; c < columns; ++c)
                    row[c] = bench::rawValue(s, c, m_types[c]);
            }
            sqlite3_finalize(s);
            if (rows != m_expected)
                std::abort();
            if (m_sortColumn >= 0)
                sortRows(columns);
        });
    }

private:
    void sortRows(int columns) const
    {
        std::iota(m_order.begin(), m_order.end(), 0);
        const auto text = [&](int row) {
            return m_kept[size_t(row) * size_t(columns) + size_t(m_sortColumn)].toText();
        };
        std::stable_sort(m_order.begin(), m_order.end(),
            [&](int a, int b) { return spanish_order::compare(text(a), text(b)) < 0; });
    }

    QString m_sql;
    QList<QByteArray> m_texts;
    QList<db::FieldType> m_types;
    int m_expected;
    int m_sortColumn;
    mutable std::vector<Variant> m_kept;
    mutable std::vector<int> m_order;
};

// F5 on the panel's grid, as the user presses it, until the first screen is drawn.
double pressF5(DataGrid *grid)
{
    return bench::timed([grid] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        grid->viewport()->repaint();
    });
}

void check(PanelGrid *list, int rows)
{
    if (list->rowCount() != rows) {
        std::fprintf(stderr, "the list shows %d rows, not %d\n", list->rowCount(), rows);
        std::abort();
    }
}

const QStringList RollFields { "PadronNro", "PadronNomCont", "PadronCuitCont", "PadronTipo" };
const QStringList AgentFields { "MaeAgente", "MaeNombre", "MaeCuit", "MaeTit_ads" };
const QStringList DeedFields { "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis",
    "PCabEsSec", "PCabFecha", "PCabPadNro", "PCabCantOper", "PCabTotalSel", "PCabPadNom",
    "PCabPadCuit", "PCabNroCons", "PCabAnoCons", "PCabBoleta", "PCabBolFPago", "PCabFecGraba",
    "PCabMes", "PCabAno", "PCabImpreso", "PCabAnula", "DecAno", "DecMes", "DecSec", "PCabBolNLiq",
    "PCabBolALiq" };

RawRead rawAgents(int rows)
{
    return RawRead("MAESTRO", AgentFields, "ORDER BY MaeAgente, rowid", {}, rows);
}

bench::Comparison agentList(const char *what, int rows, double goal)
{
    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    WAGENTES *list = Panel::openedInstance<WAGENTES>();
    if (!list)
        std::abort();
    const RawRead raw = rawAgents(rows);
    const auto c = bench::sideBySide(
        what, Rounds, [&] { return pressF5(list->panelGrid()->grid()); }, [&] { return raw.run(); },
        goal);
    check(list->panelGrid(), rows);
    list->closePanel();
    QApplication::processEvents();
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QV_DISP_MOD::setProgramEnd([] {});
    registerAgentListPanels();
    registerTaxpayerPanels();
    MainForm main;
    main.resize(1200, 800);
    main.show();
    QApplication::processEvents();

    bench::ListsInstallation inst(Rows, Rows, Rows);
    setAppDb(inst.db.get());
    std::printf("F5 of each list on %d rows, from the cursor to the grid's first screen\n", Rows);
    bench::header("panel F5", "engine alone");

    // The roll and the deed list are modal: the rounds run inside their wait, then they close.
    const RawRead rawRoll("PADRON", RollFields,
        "ORDER BY PadronNomCont COLLATE NOCASE, PadronNro, rowid", {}, Rows, 1);
    QTimer::singleShot(0, [&] {
        WPADRON *panel = Panel::openedInstance<WPADRON>();
        if (!panel)
            std::abort();
        bench::sideBySide(
            "taxpayer roll, name order", Rounds, [&] { return pressF5(panel->list()->grid()); },
            [&] { return rawRoll.run(); }, 1.5);
        check(panel->list(), Rows);
        panel->closePanel();
    });
    qint16 number = 0, option = 0;
    WPADRON::QVObjDsp(number, option);

    agentList("agent list", Rows, 1.5);

    const RawRead rawDeeds("PERCABE", DeedFields,
        "WHERE MaeAgente = ? AND DecAno = 2024 AND DecMes = 1 AND DecSec = 0 ORDER BY "
        "PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, rowid",
        { QByteArray(bench::ListsAgent) }, Rows);
    QTimer::singleShot(0, [&] {
        WOPERACIONES *panel = Panel::openedInstance<WOPERACIONES>();
        if (!panel)
            std::abort();
        bench::sideBySide(
            "deed list of a declaration", Rounds, [&] { return pressF5(panel->grid()); },
            [&] { return rawDeeds.run(); }, 1.5);
        check(panel->list(), Rows);
        panel->closePanel();
    });
    qint16 form = 0, year = 2024, month = 1, sequence = 0;
    QString agent = QString::fromLatin1(bench::ListsAgent);
    WOPERACIONES::QVObjDsp(form, agent, year, month, sequence);
    setAppDb(nullptr);

    std::printf("\nthe agent list by size: the time of a row\n");
    double first = 0;
    const QList<int> sizes
        = bench::small() ? QList<int> { 100, 300 } : QList<int> { 1000, 10000, 100000 };
    for (const int rows : sizes) {
        bench::ListsInstallation sized(1, rows, 1);
        setAppDb(sized.db.get());
        const QByteArray what = QByteArray::number(rows) + " agents";
        const auto c = agentList(what.constData(), rows, 0);
        const double perRow = c.layerMs * 1000.0 / rows;
        if (first == 0)
            first = perRow;
        std::printf("  %.2f us a row (%.2f times the row of %s)\n", perRow, perRow / first,
            qPrintable(bench::count(sizes.first())));
        setAppDb(nullptr);
    }

    for (QMdiSubWindow *w : main.mdiArea()->subWindowList())
        delete w;
    return 0;
}
