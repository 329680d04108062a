// WCONSULTANOMENCLADOR: the operations nomenclator ("Consulta Nomenclador"), listed in concept
// order and narrowed by code, concept and description, with every text and yearly value of the
// current row. Operation entry opens it to pick a code; the main panel opens it to browse, import
// a new nomenclator and print it.
#pragma once

#include "frame/workpanel.h"
#include "reference/ptraenomencla_mod.h"

#include <QString>

class DataGrid;
class PanelGrid;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

struct WConsultaNomencladorParams
{
    // 1: browse only ("Seleccionar" disabled); any other value offers selection. Never changed.
    qint16 Opcion = 1;
    // In: the caller's code. Out: the chosen row's code after "Seleccionar" (0 on an empty
    // list); as passed in when the list closes any other way.
    qint32 OperaNro = 0;
};

class WCONSULTANOMENCLADOR
    : public ParamPanel<WCONSULTANOMENCLADOR, WConsultaNomencladorParams, WorkPanel>
{
public:
    WCONSULTANOMENCLADOR();

    using ParamPanel::QVObjDsp;
    // Opens the list modal; returns 0 once it has closed, OperaNro set by a selection.
    static qint32 QVObjDsp(qint16 &Opcion, qint32 &OperaNro);

    // The filters, the number of operations listed and the current row (its detail).
    qint16 filterCode = 0;
    QString filterConcept;
    QString filterDescrip;
    qint16 found = 0;
    qint16 OperaNro = 0;
    PTRAENOMENCLA_MOD::OperaValues row;

    PanelGrid *panelGrid() const { return m_panelGrid; }

    // The user events behind the buttons.
    void selectOperation();
    void importNomenclator();
    void printNomenclator();

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void reloadGrids() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;
    QSize sizeHint() const override;

private:
    void buildControls();
    void loadRows(PanelGrid &grid);
    void showLongTexts();

    QLineEdit *m_code = nullptr;
    QLineEdit *m_concept = nullptr;
    QLineEdit *m_descrip = nullptr;
    DataGrid *m_grid = nullptr;
    PanelGrid *m_panelGrid = nullptr;
    QPlainTextEdit *m_descrip2 = nullptr;
    QPlainTextEdit *m_calculo = nullptr;
    QPushButton *m_select = nullptr;
    int m_foundField = 0;
};

// Opens the nomenclator for browsing, as the main panel's menu does.
void registerNomenclatorPanels();
