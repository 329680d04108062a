#include "reference/wvencimientos.h"

#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "reference/pimportavenc_mod.h"
#include "reference/reference_grid.h"
#include "reference/tvenagente.h"
#include "runtime/app_database.h"
#include "runtime/qv_stdfu_mod_settings.h"
#include "runtime/record_access.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace reference_grid;

WVENCIMIENTOS::WVENCIMIENTOS()
    : WorkPanel(QStringLiteral("WVENCIMIENTOS"), Menu::Default, false)
{
    setWindowTitle(QStringLiteral("Vencimientos"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));

    m_agentsView = new DataGrid(this);
    m_agentsView->setObjectName(QStringLiteral("ctrS23gs"));
    auto *filters = new QGroupBox(QStringLiteral("Filtrar por"), this);
    auto *month = new QLineEdit(filters);
    month->setObjectName(QStringLiteral("edtQVVXmes"));
    auto *year = new QLineEdit(filters);
    year->setObjectName(QStringLiteral("edtQVVXano"));
    auto *dueView = new DataGrid(this);
    dueView->setObjectName(QStringLiteral("ctrS8gs"));
    auto *count = new QLineEdit(this);
    count->setObjectName(QStringLiteral("edtQVVXson"));
    count->setReadOnly(true);
    count->setFocusPolicy(Qt::NoFocus);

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
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction(QStringLiteral("Cancel")));

    bindInteger(month, &Xmes, 2, TwoDigitPicture, true);
    bindInteger(year, &Xano, 4, YearPicture, true);
    m_countField = bindInteger(count, &Xson, 4, YearPicture);
    for (QLineEdit *e : { month, year, count }) {
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(e == month ? 2 : 4);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 5 + 16);
    }

    auto *filterRow = new QHBoxLayout(filters);
    filterRow->addWidget(new QLabel(QStringLiteral("Mes"), filters));
    filterRow->addWidget(month);
    filterRow->addSpacing(16);
    filterRow->addWidget(new QLabel(QStringLiteral("Año"), filters));
    filterRow->addWidget(year);
    filterRow->addStretch(1);
    auto *countRow = new QHBoxLayout;
    countRow->addStretch(1);
    countRow->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    countRow->addWidget(count);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Agente"), this));
    left->addWidget(m_agentsView, 1);
    left->addWidget(filters);
    left->addWidget(dueView, 1);
    left->addLayout(countRow);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { modify, import, refresh, cancel }) {
        b->setMinimumSize(44, 40);
        if (b == cancel)
            buttons->addStretch(1);
        buttons->addWidget(b);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    using T = db::FieldType;
    m_agents = new PanelGrid(this, m_agentsView,
        { { QStringLiteral("Nombre"), column("MaeNombre", T::Text, 40), 28, 40, QString() },
            { QStringLiteral("Agente"), column("MaeAgente", T::Text, 10), 10, 10, QString() },
            { QStringLiteral("Dia Venc"), column("MaeDia", T::Integer), 8, 2, TwoDigitPicture } });
    m_agents->setLoader([this](PanelGrid &g) { loadAgents(g); });
    m_dueDates = new PanelGrid(this, dueView,
        { { QStringLiteral("Fecha Venc."), column("VenFecha", T::Date), 12, 10, DatePicture },
            { QStringLiteral("Periodo"), column("VenDesc", T::Text, 20), 20, 20, QString() },
            { QStringLiteral("Año"), column("VenAno", T::Integer), 6, 4, YearPicture },
            { QStringLiteral("Mes"), column("VenMes", T::Integer), 5, 2, TwoDigitPicture },
            { QStringLiteral("Dia"), column("VenDia", T::Integer), 5, 2, TwoDigitPicture } });
    m_dueDates->setLoader([this](PanelGrid &g) { loadDueDates(g); });
    // Another agent shows its group's due dates.
    connect(m_agents, &PanelGrid::rowChanged, this, [this] {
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
    const bool agentsToo = !KeepPosition || m_reloadAgents;
    if (!agentsToo && m_agentsView->hasFocus()) {
        // A changed filter waits until the due dates get the focus.
        RefreshRequested = FilterChanged = true;
        return;
    }
    const bool keep = KeepPosition;
    KeepPosition = m_reloadAgents = false;
    if (agentsToo) {
        m_reloading = true;
        m_agents->reload(!keep);
        m_reloading = false;
        ReadGridRow();
    }
    m_agentRow = m_agents->currentRow();
    group = MaeDia;
    m_dueDates->reload(!keep);
    ReadGridRow();
}

void WVENCIMIENTOS::selectGroup()
{
    ReadGridRow();
    m_agentRow = m_agents->currentRow();
    group = MaeDia;
    m_dueDates->reload(true);
    ReadGridRow();
    display();
}

void WVENCIMIENTOS::loadAgents(PanelGrid &g)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    db::TableCursor cursor(*dbase, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    if (cursor.open()) {
        for (; !cursor.eof(); cursor.moveNext()) {
            if (!g.add({ cursor.text(QStringLiteral("MaeNombre")),
                    cursor.text(QStringLiteral("MaeAgente")),
                    Variant::integer(qint16(cursor.number(QStringLiteral("MaeDia")))) }))
                break;
        }
        record_access::reportReadError(cursor.readError());
    }
    dbase->freeLocks();
}

void WVENCIMIENTOS::loadDueDates(PanelGrid &g)
{
    Xson = 0;
    show(m_countField - 1);
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    db::TableCursor cursor(*dbase, QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"), true);
    if (cursor.open()) {
        for (; !cursor.eof(); cursor.moveNext()) {
            const qint64 year = cursor.number(QStringLiteral("VenAno"));
            const qint64 month = cursor.number(QStringLiteral("VenMes"));
            if (cursor.number(QStringLiteral("VenDia")) != group || (Xano != 0 && year != Xano)
                || (Xmes != 0 && month != Xmes))
                continue;
            ++Xson;
            show(m_countField - 1);
            if (!g.add({ cursor.value(QStringLiteral("VenFecha")).toDate(),
                    cursor.text(QStringLiteral("VenDesc")), Variant::integer(qint16(year)),
                    Variant::integer(qint16(month)), Variant::integer(group) }))
                break;
        }
        record_access::reportReadError(cursor.readError());
    }
    dbase->freeLocks();
}

void WVENCIMIENTOS::gridRowRead(PanelGrid *grid, const QList<Variant> &values)
{
    if (grid == m_agents) {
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
            qint16 year = VenAno, month = VenMes, day = VenDia;
            TVENAGENTE::QVObjDsp(year, month, day);
        },
        AfterCall::RefreshKeepingPosition);
}

void WVENCIMIENTOS::importDueDates()
{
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
