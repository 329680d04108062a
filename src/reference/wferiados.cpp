#include "reference/wferiados.h"

#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "reference/pimportaferiados_mod.h"
#include "reference/reference_grid.h"
#include "runtime/app_database.h"
#include "runtime/qv_stdfu_mod_settings.h"
#include "runtime/record_access.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace reference_grid;

WFERIADOS::WFERIADOS()
    : WorkPanel(QStringLiteral("WFERIADOS"), Menu::Default, false)
{
    setWindowTitle(QStringLiteral("Días No Laborables"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));

    auto *filters = new QGroupBox(QStringLiteral("Filtrar por"), this);
    auto *month = new QLineEdit(filters);
    month->setObjectName(QStringLiteral("edtQVVXmes"));
    auto *year = new QLineEdit(filters);
    year->setObjectName(QStringLiteral("edtQVVXano"));
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->addWidget(new QLabel(QStringLiteral("Mes"), filters));
    filterRow->addWidget(month);
    filterRow->addSpacing(16);
    filterRow->addWidget(new QLabel(QStringLiteral("Año"), filters));
    filterRow->addWidget(year);
    filterRow->addStretch(1);
    auto *count = new QLineEdit(this);
    count->setObjectName(QStringLiteral("edtQVVXson"));
    count->setReadOnly(true);
    count->setFocusPolicy(Qt::NoFocus);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS4gs"));

    auto *import = addButton(QStringLiteral("Btnactualizar"),
        { .caption = QStringLiteral("Actualizar"),
            .id = QStringLiteral("Actualizar"),
            .handler = [this] { importDays(); },
            .picture = QStringLiteral(".\\Importar.jpg"),
            .text = QStringLiteral("Importar"),
            .toolTip = QStringLiteral("Importa datos para actualizar Días No Laborables") });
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

    auto *countRow = new QHBoxLayout;
    countRow->addStretch(1);
    countRow->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    countRow->addWidget(count);
    auto *left = new QVBoxLayout;
    left->addWidget(filters);
    left->addWidget(m_grid, 1);
    left->addLayout(countRow);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { import, refresh, cancel }) {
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
    // 7980 x 5190 twips.
    resize(532, 346);

    m_panelGrid = new PanelGrid(this, m_grid,
        { { QStringLiteral("Fecha"), column("FeriadoFecha", db::FieldType::Date), 12, 10,
              DatePicture },
            { QStringLiteral("Descripción"), column("FeriadoDesc", db::FieldType::Text, 40), 30, 40,
                QString() } });
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

int WFERIADOS::QVObjDsp()
{
    return Panel::openInstance<WFERIADOS>({}, {});
}

void WFERIADOS::initAll()
{
    Xmes = Xano = Xson = 0;
    FeriadoFecha = EmptyDate;
    FeriadoDesc.clear();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WFERIADOS::openBaseTables()
{
    if (!m_panelGrid->create())
        return false;
    addGrid(m_panelGrid);
    return true;
}

void WFERIADOS::onRefresh()
{
    Xson = 0;
    show(m_countField - 1);
}

void WFERIADOS::loadRows(PanelGrid &g)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    db::TableCursor cursor(*dbase, QStringLiteral("FERIADO"), QStringLiteral("IFERIADO"), true);
    if (cursor.open()) {
        for (; !cursor.eof(); cursor.moveNext()) {
            const Date d = cursor.value(QStringLiteral("FeriadoFecha")).toDate();
            if ((Xano != 0 && d.year() != Xano) || (Xmes != 0 && d.month() != Xmes))
                continue;
            ++Xson;
            show(m_countField - 1);
            if (!g.add({ d, cursor.text(QStringLiteral("FeriadoDesc")) }))
                break;
        }
        record_access::reportReadError(cursor.readError());
    }
    dbase->freeLocks();
}

void WFERIADOS::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    FeriadoFecha = values.size() >= 2 ? values[0].toDate() : EmptyDate;
    FeriadoDesc = values.size() >= 2 ? values[1].toText() : QString();
}

void WFERIADOS::importDays()
{
    ReadEditedFields();
    ReadGridRow();
    callProcedure([] { PIMPORTAFERIADOS_MOD::Execute(); });
    // The new dates that pass the filter, from the top of the list.
    refresh();
}

void registerNonWorkingDayPanels()
{
    QV_DISP_MOD::registerOpener(QStringLiteral("WFERIADOS"), [] { WFERIADOS::QVObjDsp(); });
    QV_DISP_MOD::registerOpener(
        QStringLiteral("PIMPORTAFERIADOS"), [] { PIMPORTAFERIADOS_MOD::Execute(); });
}
