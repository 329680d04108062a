// WPADRON: the taxpayer roll "Padron de Contribuyentes". Lists every taxpayer of PADRON filtered
// by name; taxpayers are added, changed and deleted through the data form, and a caller (the deed
// panels) picks one: the chosen roll number comes back in PadronNro.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"

class DataGrid;
class PanelGrid;
class QLineEdit;
class QPushButton;

struct WPADRONParams
{
    // In: the caller's number. Out: the current row's number when "Seleccionar" ran, else as
    // passed in.
    qint16 PadronNro = 0;
    // Non-zero: selection mode (the select button is enabled). Never changed.
    qint16 selecting = 0;
};

class WPADRON : public ParamPanel<WPADRON, WPADRONParams, WorkPanel>
{
public:
    WPADRON();

    using ParamPanel::QVObjDsp;
    // Opens the roll modal; returns once it has closed, the parameters written back.
    static int QVObjDsp(qint16 &PadronNro, qint16 &selecting);

    // The name of an identification type (1 "CUIT", 2 "CUIL", 3 "CDI"), "" for any other value
    // and "0" for Null, as the list shows it.
    static QString typeName(const Variant &type);

    // The user events.
    void newTaxpayer();
    void changeTaxpayer();
    void deleteTaxpayer();
    void selectTaxpayer();

    // The grid-row variables and the counter, as the panel holds them.
    qint16 padronNro() const { return m_padronNro; }
    QString padronNomCont() const { return m_padronNomCont; }
    qint64 counter() const { return m_count; }
    PanelGrid *list() const { return m_list; }

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void reloadGrids() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;

private:
    void loadRows(PanelGrid &grid);
    void clearGridRow();
    void callDataForm(qint16 number, qint16 mode, bool keepPosition);

    QLineEdit *m_filterEdit;
    DataGrid *m_grid;
    PanelGrid *m_list;
    QLineEdit *m_countEdit;
    QPushButton *m_select;

    QString m_filter;
    qint64 m_count = 0;
    qint16 m_padronNro = 0;
    QString m_padronNomCont;
    Currency m_padronCuitCont;
    qint16 m_padronTipo = 0;
};

// Registers the openers of the taxpayer roll ("WPADRON", and the application menu's
// "Id_contribuyentes"): both open it for browsing.
void registerTaxpayerPanels();
