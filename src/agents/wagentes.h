// WAGENTES: the list of the perception agents ("Agentes de Percepción"), filtered by name, from
// which an agent is created, changed or deleted and its monthly declarations are opened.
// Modeless: it stays open beside the other panels.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"

#include <QString>
#include <functional>

class DataGrid;
class PanelGrid;
class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace agents {

// Opens the monthly declarations of an agent (forma 0: the agent is fixed by the caller). The
// declarations subsystem sets it; while none is set the list answers "Opcion no disponible".
using DeclarationsOpener = std::function<void(qint16 &forma, QString &agent)>;
void setDeclarationsOpener(DeclarationsOpener opener);

} // namespace agents

class WAGENTES : public WorkPanel
{
    Q_OBJECT
public:
    WAGENTES();

    // Opens the list (or does nothing when it is open) and returns at once.
    static int QVObjDsp();

    // Panel variables: the name filter, the number of agents listed, the current grid row.
    QString filterName;
    qint64 counter = 0;
    QString MaeAgente;
    QString MaeNombre;
    Currency MaeCuit;
    QString MaeTit_ads;

    PanelGrid *panelGrid() const { return m_panelGrid; }

    // The user events behind the buttons.
    void newAgent();
    void modifyAgent();
    void deleteAgent();
    void declarations();

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;
    void writeGridRow() override;
    QSize sizeHint() const override;

private:
    void loadRows(PanelGrid &grid);

    QLineEdit *m_filter;
    QLineEdit *m_count;
    DataGrid *m_grid;
    PanelGrid *m_panelGrid;
    int m_countField = 0;
};

// Registers the openers of the agent panels: "WAGENTES" opens the agent list.
void registerAgentListPanels();
