// WVENCIMIENTOS: the presentation due dates ("Vencimientos") of one due-day group at a time: the
// agent current in the upper list selects the group, the lower list shows that group's due dates
// narrowed by year and month. From it a due date is changed and the table imported. Modeless.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/date.h"

#include <QString>

class DataGrid;
class PanelGrid;

class WVENCIMIENTOS : public WorkPanel
{
    Q_OBJECT
public:
    WVENCIMIENTOS();

    // Opens the panel (or does nothing when it is open) and returns 0 at once.
    static int QVObjDsp();

    // The filters (0: every month, every year), the group shown, the number of due dates listed.
    qint16 Xmes = 0;
    qint16 Xano = 0;
    qint16 group = 0;
    qint16 Xson = 0;
    // The current rows of the two lists.
    QString MaeNombre;
    QString MaeAgente;
    qint16 MaeDia = 0;
    Date VenFecha = EmptyDate;
    QString VenDesc;
    qint16 VenAno = 0;
    qint16 VenMes = 0;
    qint16 VenDia = 0;

    PanelGrid *agentsGrid() const { return m_agents; }
    PanelGrid *dueDatesGrid() const { return m_dueDates; }

    // The user events behind the buttons and menu entries.
    void modifyDueDate();
    void importDueDates();

protected:
    void initAll() override;
    bool openBaseTables() override;
    void reloadGrids() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;
    QSize sizeHint() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadAgents(PanelGrid &grid);
    void loadDueDates(PanelGrid &grid);
    void selectGroup();

    DataGrid *m_agentsView = nullptr;
    PanelGrid *m_agents = nullptr;
    PanelGrid *m_dueDates = nullptr;
    int m_countField = 0;
    int m_agentRow = -1;
    bool m_reloadAgents = false;
    bool m_reloading = false;
};

// Registers the opener of the due-date list.
void registerDueDatePanels();
