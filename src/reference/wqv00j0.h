// WQV00J0: the selection list of the due-date table's key ("Lista de Selección VENAGENTE"): the
// rows of VENAGENTE from a starting year, month and group on, narrowed by date and description;
// the year, month and group of the chosen row go back to the due-date form.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/date.h"

#include <QString>

class DataGrid;
class PanelGrid;

// The chosen row's key; 0, 0, 0 when the list closes without a choice. What is passed in is not
// read.
struct WQV00J0Params
{
    qint16 VenAno = 0;
    qint16 VenMes = 0;
    qint16 VenDia = 0;
};

class WQV00J0 : public ParamPanel<WQV00J0, WQV00J0Params, WorkPanel>
{
public:
    WQV00J0();

    using ParamPanel::QVObjDsp;
    static int QVObjDsp(qint16 &VenAno, qint16 &VenMes, qint16 &VenDia);

    // The filters.
    qint16 filterYear = 0;
    qint16 filterMonth = 0;
    qint16 filterGroup = 0;
    Date filterDate = EmptyDate;
    QString filterDesc;

    PanelGrid *panelGrid() const { return m_panelGrid; }

    // "Confirmar": hands the current row's key back and closes.
    void choose();

protected:
    void initAll() override;
    QSize sizeHint() const override;
    bool openBaseTables() override;
    bool onEnter() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;

private:
    void loadRows(PanelGrid &grid);

    DataGrid *m_grid = nullptr;
    PanelGrid *m_panelGrid = nullptr;
    QList<QWidget *> m_filters;
    WQV00J0Params m_current;
};
