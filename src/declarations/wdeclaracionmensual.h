// WDECLARACIONMENSUAL: the panel "Declaración Mensual" that lists the monthly sworn declarations
// of one perception agent (each period's original and its rectifications) with their counters and
// amounts, and from which they are created, worked on in the deed list, deleted, printed, marked
// presented and presented. Modal: its caller waits until it closes.
#pragma once

#include "declarations/declaration_list.h"
#include "frame/row_list_panel.h"
#include "platform/values/currency.h"
#include "runtime/fields/qvdcjet.h"

#include <QString>
#include <functional>

class DataGrid;
class PanelGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace declarations {

// The help page of the panel, shown in the program's help window.
inline const QString HelpTopic = QStringLiteral("HLP_WDeclaracionMensual.htm");

} // namespace declarations

// frAV13Forma 0: the agent frAV14Maeage is fixed by the caller (the agent list); any other value:
// the user picks the agent (the main panel passes 1). Both come back unchanged.
struct WDeclaracionMensualParams
{
    qint16 frAV13Forma = 0;
    QString frAV14Maeage;
};

class WDECLARACIONMENSUAL : public ParamPanel<WDECLARACIONMENSUAL, WDeclaracionMensualParams,
                                RowListPanel<declaration_list::ListedDeclaration>>
{
    Q_OBJECT
public:
    WDECLARACIONMENSUAL();

    using ParamPanel::QVObjDsp;
    // Opens the panel and returns when it has closed.
    static int QVObjDsp(qint16 &frAV13Forma, QString &frAV14Maeage);

    // One listed declaration, in the order of the grid's columns.
    using Row = declaration_list::ListedDeclaration;

    // Panel variables.
    QString Maeagente; // the agent listed
    QString Maeagente2; // its code as shown in "Nro. Agente"
    qint16 Xfiltro = 0; // "Filtro por Año"
    qint16 Xano = 0;
    qint32 Totgenera = 0;
    qint32 Xpres = 0;
    Currency Decmontodepositar;

    PanelGrid *panelGrid() const { return m_list; }

    // The user events behind the buttons and the "P" column.
    void newDeclaration();
    void workWithDeclaration();
    void deleteDeclaration();
    void printDetail();
    void generateDeclaration();
    void togglePresented();
    // F1 on the "P" and "Periodo" columns.
    void openHelp();

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void reloaded() override;

private:
    void loadRows(PanelGrid &grid);
    void agentChosen();
    void filterToggled(bool checked);

    QComboBox *m_agent;
    QVDCJET m_agents;
    QLineEdit *m_agentCode;
    QCheckBox *m_filter;
    DataGrid *m_grid;
    int m_buttonsX = 0;
};
