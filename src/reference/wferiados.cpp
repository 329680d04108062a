/*
 * Builds the non-working days panel: a month and year filter over a grid of FERIADO rows, with
 * import, refresh and cancel buttons. The grid's loader walks FERIADO in IFERIADO order, keeps the
 * rows that pass the filter and counts them in Xson. Each time the current row is read,
 * gridRowRead copies it into FeriadoFecha and FeriadoDesc. reloadGrids decides whether a reload
 * keeps the current row, and the import runs its procedure and then refreshes the list from the
 * top.
 */
#include "reference/wferiados.h"

#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/grid/datagrid.h"
#include "reference/pimportaferiados_mod.h"
#include "reference/reference_parts.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace reference_parts;

WFERIADOS::WFERIADOS()
    : WorkPanel(QStringLiteral("WFERIADOS"), Menu::Default, false)
{
    setWindowTitle(QStringLiteral("Días No Laborables"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));

    // The filter frame edits Xmes and Xano and shows Xson; countField is the index of that count
    // field, kept so the count can be redisplayed while the rows load.
    const MonthYearFilter filter = addMonthYearFilter(*this, Xmes, Xano, Xson);
    m_countField = filter.countField;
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
    auto *cancel
        = addButton(QStringLiteral("Btn_cancel"), cancelAction(QStringLiteral("Cancelar")));

    auto *lists = new QVBoxLayout;
    lists->addWidget(filter.frame);
    lists->addWidget(m_grid, 1);
    lists->addLayout(filter.countRow);
    layOutBesideButtons(*this, lists, { import, refresh, cancel });

    // The column order (date, then description) is the order of the values that gridRowRead
    // receives, so index 0 is the date and index 1 the text.
    m_panelGrid = new PanelGrid(this, m_grid,
        { { QStringLiteral("Fecha"), column("FeriadoFecha", db::FieldType::Date), 12, 10,
              DatePicture },
            { QStringLiteral("Descripción"), column("FeriadoDesc", db::FieldType::Text, 40), 30, 40,
                QString() } });
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

QSize WFERIADOS::sizeHint() const
{
    // Room for every column whole beside the buttons.
    return QSize(600, 440);
}

int WFERIADOS::QVObjDsp()
{
    return Panel::openInstance<WFERIADOS>({}, {});
}

void WFERIADOS::initAll()
{
    // A zero month and year means no narrowing, so a fresh panel lists every date.
    Xmes = Xano = Xson = 0;
    FeriadoFecha = EmptyDate;
    FeriadoDesc.clear();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WFERIADOS::openBaseTables()
{
    // If the grid cannot be created, openBaseTables returns false.
    if (!m_panelGrid->create())
        return false;
    addGrid(m_panelGrid);
    return true;
}

void WFERIADOS::onRefresh()
{
    // The count starts again at zero here, before loadRows counts the rows of the new load.
    Xson = 0;
    show(m_countField - 1);
}

void WFERIADOS::loadRows(PanelGrid &g)
{
    walk(QStringLiteral("FERIADO"), QStringLiteral("IFERIADO"), [&](db::TableCursor &c) {
        const Date d = c.value(QStringLiteral("FeriadoFecha")).toDate();
        // A zero filter passes any value. With Xmes 3 and Xano 0, March rows of every year pass;
        // with both set, only that month of that year passes. A row that fails returns true, so it
        // is passed over and the walk goes on.
        if ((Xano != 0 && d.year() != Xano) || (Xmes != 0 && d.month() != Xmes))
            return true;
        ++Xson;
        show(m_countField - 1);
        // The count is shown as it grows, and add's result is handed back to the walk as its
        // answer for this row.
        return g.add({ d, c.text(QStringLiteral("FeriadoDesc")) });
    });
}

void WFERIADOS::reloadGrids()
{
    // A changed filter keeps the row the list was on; the other reloads start from the top.
    m_panelGrid->reload(!KeepPosition);
    // KeepPosition is cleared after use, so later reloads start from the top unless it is set
    // again.
    KeepPosition = false;
    // Fills FeriadoFecha and FeriadoDesc from the row the list is now on.
    ReadGridRow();
}

void WFERIADOS::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    // With fewer than two values, as on an empty list, both fields go back to blank.
    FeriadoFecha = values.size() >= 2 ? values[0].toDate() : EmptyDate;
    FeriadoDesc = values.size() >= 2 ? values[1].toText() : QString();
}

void WFERIADOS::importDays()
{
    // Edited fields and the current row are read before the import so that the panel's state is
    // current when the procedure runs.
    ReadEditedFields();
    ReadGridRow();
    callProcedure([] { PIMPORTAFERIADOS_MOD::Execute(); });
    // The new dates that pass the filter, from the top of the list.
    refresh();
}

void registerNonWorkingDayPanels()
{
    // Openers are registered by name, so a menu entry can open either the panel or the import
    // without the panel being open.
    QV_DISP_MOD::registerOpener(QStringLiteral("WFERIADOS"), [] { WFERIADOS::QVObjDsp(); });
    QV_DISP_MOD::registerOpener(
        QStringLiteral("PIMPORTAFERIADOS"), [] { PIMPORTAFERIADOS_MOD::Execute(); });
}
