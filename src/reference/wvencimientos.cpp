/*
 * Builds a panel with two linked lists. The upper list holds the agents of MAESTRO; the lower one
 * holds the VENAGENTE rows whose VenDia equals the current agent's MaeDia (kept in group),
 * narrowed by year and month. A change of agent row triggers selectGroup, which reloads only the
 * due dates. While the agents reload, m_reloading keeps their row changes from triggering this.
 * reloadGrids uses KeepPosition and m_reloadAgents to choose which lists reload and whether each
 * keeps its row. Modifying a due date opens TVENAGENTE with the current key and then refreshes,
 * keeping both rows.
 */
#include "reference/wvencimientos.h"

#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/grid/datagrid.h"
#include "reference/pimportavenc_mod.h"
#include "reference/reference_parts.h"
#include "reference/tvenagente.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace reference_parts;

WVENCIMIENTOS::WVENCIMIENTOS()
    : WorkPanel(QStringLiteral("WVENCIMIENTOS"), Menu::Default, false)
{
    setWindowTitle(QStringLiteral("Vencimientos"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));

    m_agentsView = new DataGrid(this);
    m_agentsView->setObjectName(QStringLiteral("ctrS23gs"));
    // The filter edits Xmes and Xano and shows Xson, the count of due dates; countField lets
    // loadDueDates redisplay that count while it loads.
    const MonthYearFilter filter = addMonthYearFilter(*this, Xmes, Xano, Xson);
    m_countField = filter.countField;
    auto *dueView = new DataGrid(this);
    dueView->setObjectName(QStringLiteral("ctrS8gs"));

    // The menu lists "Actualizar" and then "Modificar".
    auto *import = addButton(QStringLiteral("Btnactualizar"),
        { .caption = QStringLiteral("Actualizar"),
            .id = QStringLiteral("Actualizar"),
            .handler = [this] { importDueDates(); },
            .picture = QStringLiteral(".\\Importar.jpg"),
            .text = QStringLiteral("Importar"),
            .toolTip = QStringLiteral("Importa datos para actualizar vencimientos") });
    auto *modify = addButton(QStringLiteral("Btn_modificar"),
        { .caption = QStringLiteral("Modificar"),
            .id = QStringLiteral("Modificar"),
            .handler = [this] { modifyDueDate(); },
            .picture = QStringLiteral(".\\Modificar2.jpg"),
            .text = QStringLiteral("Modificar"),
            .toolTip = QStringLiteral("Modificar Vencimiento") });
    auto *refresh = addButton(QStringLiteral("Btn_refresh"), refreshAction("Actualizar Datos"));
    auto *cancel
        = addButton(QStringLiteral("Btn_cancel"), cancelAction(QStringLiteral("Cancelar")));

    auto *lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Agente"), this));
    lists->addWidget(m_agentsView, 1);
    lists->addWidget(filter.frame);
    lists->addWidget(dueView, 1);
    lists->addLayout(filter.countRow);
    // On the side, Modificar comes before Importar.
    layOutBesideButtons(*this, lists, { modify, import, refresh, cancel });

    using T = db::FieldType;
    m_agents = new PanelGrid(this, m_agentsView,
        { { QStringLiteral("Nombre"), column("MaeNombre", T::Text, 40), 28, 40, QString() },
            { QStringLiteral("Agente"), column("MaeAgente", T::Text, 10), 10, 10, QString() },
            { QStringLiteral("Dia Venc"), column("MaeDia", T::Integer), 8, 2, TwoDigitPicture } });
    m_agents->setLoader([this](PanelGrid &g) { loadAgents(g); });
    // The due-date values reach gridRowRead in this order: date, period, year, month, day.
    m_dueDates = new PanelGrid(this, dueView,
        { { QStringLiteral("Fecha Venc."), column("VenFecha", T::Date), 12, 10, DatePicture },
            { QStringLiteral("Periodo"), column("VenDesc", T::Text, 20), 20, 20, QString() },
            { QStringLiteral("Año"), column("VenAno", T::Integer), 6, 4, YearPicture },
            { QStringLiteral("Mes"), column("VenMes", T::Integer), 5, 2, TwoDigitPicture },
            { QStringLiteral("Dia"), column("VenDia", T::Integer), 5, 2, TwoDigitPicture } });
    m_dueDates->setLoader([this](PanelGrid &g) { loadDueDates(g); });
    // Another agent shows its group's due dates.
    connect(m_agents, &PanelGrid::rowChanged, this, [this] {
        // Two row changes are ignored: those made while reloadGrids reloads the agents, and a
        // signal that leaves the agent row where it was, so the due dates are not reloaded for
        // nothing.
        if (!m_reloading && m_agents->currentRow() != m_agentRow)
            guarded([this] { selectGroup(); });
    });
}

int WVENCIMIENTOS::QVObjDsp()
{
    return Panel::openInstance<WVENCIMIENTOS>({}, {});
}

QSize WVENCIMIENTOS::sizeHint() const
{
    return QSize(620, 520);
}

void WVENCIMIENTOS::initAll()
{
    // m_agentRow starts at -1, so the first real agent row always counts as a change.
    Xmes = Xano = group = Xson = 0;
    MaeNombre.clear();
    MaeAgente.clear();
    MaeDia = 0;
    VenFecha = EmptyDate;
    VenDesc.clear();
    VenAno = VenMes = VenDia = 0;
    m_agentRow = -1;
    m_reloadAgents = false;
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WVENCIMIENTOS::openBaseTables()
{
    if (!m_agents->create() || !m_dueDates->create())
        return false;
    addGrid(m_agents);
    addGrid(m_dueDates);
    return true;
}

void WVENCIMIENTOS::keyPressEvent(QKeyEvent *event)
{
    // F5 is the refresh: both lists from the top, a filter just typed included.
    if (event->key() == Qt::Key_F5 && !EventRunning) {
        // Edited fields are read before the refresh, so a filter still being typed counts.
        guarded([this] {
            ReadEditedFields();
            refresh();
        });
        return;
    }
    WorkPanel::keyPressEvent(event);
}

void WVENCIMIENTOS::reloadGrids()
{
    // The agents are reloaded when the position is not kept, or when modifyDueDate asked for it. A
    // reload that keeps the row and has no such request, like a filter change, touches only the
    // due dates.
    const bool agentsToo = !KeepPosition || m_reloadAgents;
    if (!agentsToo && m_agentsView->hasFocus()) {
        // A changed filter waits until the due dates get the focus.
        RefreshRequested = FilterChanged = true;
        return;
    }
    // keep is saved before the flags are cleared, because the reloads below still need it.
    const bool keep = KeepPosition;
    KeepPosition = m_reloadAgents = false;
    if (agentsToo) {
        // m_reloading is set around the agents reload so that the rowChanged handler does not
        // start selectGroup in the middle of it.
        m_reloading = true;
        m_agents->reload(!keep);
        m_reloading = false;
        // Reading the agent row here refreshes MaeDia before it becomes the group.
        ReadGridRow();
    }
    // The row is noted so that a later signal for this same agent is ignored.
    m_agentRow = m_agents->currentRow();
    group = MaeDia;
    // The due dates reload last, because their loader filters on the group just taken from the
    // current agent.
    m_dueDates->reload(!keep);
    ReadGridRow();
}

void WVENCIMIENTOS::selectGroup()
{
    // The new agent row is read first; without this, group would take the previous agent's MaeDia.
    ReadGridRow();
    m_agentRow = m_agents->currentRow();
    group = MaeDia;
    // A new group always starts its list at the top.
    m_dueDates->reload(true);
    ReadGridRow();
    display();
}

void WVENCIMIENTOS::loadAgents(PanelGrid &g)
{
    walk(QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), [&](db::TableCursor &c) {
        return g.add({ c.text(QStringLiteral("MaeNombre")), c.text(QStringLiteral("MaeAgente")),
            Variant::integer(qint16(c.number(QStringLiteral("MaeDia")))) });
    });
}

void WVENCIMIENTOS::loadDueDates(PanelGrid &g)
{
    // The count is reset inside the loader, so every reload of the due dates, from any path,
    // counts from zero.
    Xson = 0;
    show(m_countField - 1);
    walk(QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"), [&](db::TableCursor &c) {
        const qint64 year = c.number(QStringLiteral("VenAno"));
        const qint64 month = c.number(QStringLiteral("VenMes"));
        // The group must always match. Year and month narrow only when they are not zero: with
        // group 10, Xano 0 and Xmes 5, every May row of group 10 in any year passes. Rows that
        // fail return true and are passed over.
        if (c.number(QStringLiteral("VenDia")) != group || (Xano != 0 && year != Xano)
            || (Xmes != 0 && month != Xmes))
            return true;
        ++Xson;
        show(m_countField - 1);
        return g.add({ c.value(QStringLiteral("VenFecha")).toDate(),
            c.text(QStringLiteral("VenDesc")), Variant::integer(qint16(year)),
            Variant::integer(qint16(month)), Variant::integer(group) });
    });
}

void WVENCIMIENTOS::gridRowRead(PanelGrid *grid, const QList<Variant> &values)
{
    if (grid == m_agents) {
        // Agent rows carry three values and due-date rows five; a shorter list, as from an empty
        // grid, clears the fields.
        const bool row = values.size() >= 3;
        MaeNombre = row ? values[0].toText() : QString();
        MaeAgente = row ? values[1].toText() : QString();
        MaeDia = row ? qint16(values[2].toInt64()) : 0;
        return;
    }
    const bool row = values.size() >= 5;
    VenFecha = row ? values[0].toDate() : EmptyDate;
    VenDesc = row ? values[1].toText() : QString();
    VenAno = row ? qint16(values[2].toInt64()) : 0;
    VenMes = row ? qint16(values[3].toInt64()) : 0;
    VenDia = row ? qint16(values[4].toInt64()) : 0;
}

void WVENCIMIENTOS::modifyDueDate()
{
    // Both lists come back on the rows they were on.
    m_reloadAgents = true;
    callAndReturn(
        [this] {
            // The form gets copies of the key, so anything it writes back is dropped; the refresh
            // that follows shows what it changed.
            qint16 year = VenAno, month = VenMes, day = VenDia;
            TVENAGENTE::QVObjDsp(year, month, day);
        },
        AfterCall::RefreshKeepingPosition);
}

void WVENCIMIENTOS::importDueDates()
{
    // Edited fields and current rows are read before the procedure runs, so the panel's state is
    // current when it does.
    ReadEditedFields();
    ReadGridRow();
    callProcedure([] { PIMPORTAVENC_MOD::Execute(); });
    // Both lists from the top, whatever the import did.
    refresh();
}

void registerDueDatePanels()
{
    QV_DISP_MOD::registerOpener(QStringLiteral("WVENCIMIENTOS"), [] { WVENCIMIENTOS::QVObjDsp(); });
}
