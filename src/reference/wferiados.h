// WFERIADOS: the non-working days ("Días No Laborables") that the working-day arithmetic skips,
// filtered by month and year, with the import of new dates from a file. Modeless.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/date.h"

#include <QString>

class DataGrid;
class PanelGrid;

class WFERIADOS : public WorkPanel
{
    Q_OBJECT
public:
    WFERIADOS();

    // Opens the panel (or does nothing when it is open) and returns 0 at once.
    static int QVObjDsp();

    // The filters (0: every month, every year), the number of dates listed, the current row.
    qint16 Xmes = 0;
    qint16 Xano = 0;
    qint16 Xson = 0;
    Date FeriadoFecha = EmptyDate;
    QString FeriadoDesc;

    PanelGrid *panelGrid() const { return m_panelGrid; }

    // The import behind "Actualizar".
    void importDays();

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onRefresh() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;
    void reloadGrids() override;

private:
    void loadRows(PanelGrid &grid);

    DataGrid *m_grid = nullptr;
    PanelGrid *m_panelGrid = nullptr;
    int m_countField = 0;
};

// Registers the openers of the non-working days: the panel and its import.
void registerNonWorkingDayPanels();
