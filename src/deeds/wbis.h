// WBIS: "Escritura Bis", the picker of the deed of which a new deed is a bis: it lists the deeds
// of the agent's declarations of one year and month and hands back the chosen deed's key with
// its bis number plus 1.
#pragma once

#include "deeds/deed_entry.h"
#include "operations/deed_panel_frame.h"

class DataGrid;
class PanelGrid;

struct WBISParams
{
    // In: the agent and the declaration's year and month.
    QString MaeAgente;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    // Out: the chosen deed's protocol, number, year, bis + 1 and sequence; as passed in when
    // nothing was chosen.
    QString PCabEsPro;
    qint32 PCabEsNro = 0;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint16 PCabEsSec = 0;
    // Out: whether a deed was chosen.
    bool selected = false;
};

class WBIS : public DeedFramePanel<WBIS, WBISParams>
{
public:
    WBIS();
    // Opens the picker on the agent's deeds of the year and month, passing the last deed picked:
    // true when a deed was chosen, key then holding it; otherwise key is as passed.
    static bool pick(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, deeds::BisKey &key);

    // "Selecciona": the current row's deed, unless the list is empty.
    void select();

    PanelGrid *list() const { return m_list; }

protected:
    void initAll() override;
    bool openBaseTables() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;

private:
    void loadRows(PanelGrid &grid);

    DataGrid *m_grid;
    PanelGrid *m_list;
    QList<Variant> m_row; // the current row's values, empty without one
};
