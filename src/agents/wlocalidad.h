// WLOCALIDAD: the list of localities filtered by name, from which localities are added and
// changed through TLOCALIDAD and from which a caller picks one; it hands back the locality of the
// row that was current last, whichever way it closes.
#pragma once

#include "frame/workpanel.h"

#include <QString>

class DataGrid;
class PanelGrid;
class QLineEdit;
class QPushButton;

// The picker's parameters, all by reference: choosing not 0 shows "Seleccionar"; the four
// locality values come back from the row chosen with "Seleccionar", or as the caller gave them
// when the panel is closed any other way.
struct WLocalidadParams
{
    QString LocPos;
    qint16 choosing = 0;
    qint16 LocCod = 0;
    QString LocDes;
    qint16 LocProv = 0;
};

class WLOCALIDAD : public ParamPanel<WLOCALIDAD, WLocalidadParams, WorkPanel>
{
public:
    WLOCALIDAD();
    ~WLOCALIDAD() override;

    // The province names of codes 1 to 23; empty outside.
    static QString provinceName(qint64 code);

    // Panel variables.
    QString filterText;
    qint64 counter = 0;
    qint64 LocCod = 0;
    qint64 LocProv = 0;
    QString LocDes;
    QString LocPos;

    PanelGrid *panelGrid() const { return m_panelGrid; }

    // The user events behind the buttons and menu entries.
    void selectLocality();
    void newLocality();
    void modifyLocality();

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;
    void reloadGrids() override;
    void unloadPanel() override;

private:
    void buildControls();
    void loadRows(PanelGrid &grid);
    void copyRowToOutput();

    QLineEdit *m_filter = nullptr;
    QLineEdit *m_count = nullptr;
    DataGrid *m_grid = nullptr;
    PanelGrid *m_panelGrid = nullptr;
    QPushButton *m_select = nullptr;
    WLocalidadParams m_callerValues;
    bool m_chosen = false;
};

// Registers the openers of the locality panels: "WLOCALIDAD" and the menu's "Id_localidades"
// open the list for browsing.
void registerLocalityPanels();
