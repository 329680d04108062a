// WOPERACIONES: the deed list "Percepciones" of one monthly declaration of one agent, with its
// totals and the colour legend; from it deeds are entered, modified and reactivated, their
// certificates printed and their advance payments opened. Closing it recomputes the
// declaration's counters and amounts. Modal: the declarations panel waits for it.
#pragma once

#include "deedlist/deed_list_rows.h"
#include "frame/row_list_panel.h"
#include "runtime/fields/qvdcjet.h"

class DataGrid;
class PanelGrid;
class QComboBox;
class QLineEdit;

struct WOPERACIONESParams
{
    qint16 frAV10Forma = 0; // 0: agent and declaration fixed by the caller
    QString frAV11Maeage;
    qint16 frAV12Decano = 0;
    qint16 frAV13Decmes = 0;
    qint16 frAV14Decsec = 0;
};

class WOPERACIONES
    : public ParamPanel<WOPERACIONES, WOPERACIONESParams, RowListPanel<deedlist::ListedDeed>>
{
public:
    WOPERACIONES();

    using ParamPanel::QVObjDsp;
    // Opens the list and returns once it has closed, the parameters handed back unchanged.
    static int QVObjDsp(qint16 &frAV10Forma, QString &frAV11Maeage, qint16 &frAV12Decano,
        qint16 &frAV13Decmes, qint16 &frAV14Decsec);

    // The user events behind the buttons.
    void newDeed();
    void modifyDeed();
    void printCertificate();
    void advancePayments();
    void reactivateDeed();

    // What the panel shows and holds.
    const deedlist::Declaration &declaration() const { return m_declaration; }
    QString periodo() const { return m_periodo; }
    Date dueDate() const { return m_dueDate; }
    const deedlist::DeedTotals &totals() const { return m_totals; }
    const deedlist::ListedDeed &currentDeed() const { return current; }
    PanelGrid *list() const { return m_list; }
    DataGrid *grid() const { return m_grid; }

protected:
    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void reloadGrids() override;
    void writeGridRow() override;
    void unloadPanel() override;

private:
    // Asked before an action that changes the declaration's deeds: false, the user told which
    // declaration to work in, when a later sequence of the month has replaced this one.
    bool mayChangeDeeds();
    // The declaration's deeds into the list, each counted in the totals.
    void loadRows(PanelGrid &g);
    void showTotals();
    // An action that changed nothing: the current line written again and repainted.
    void redrawCurrent();

    QComboBox *m_agent;
    QLineEdit *m_periodEdit;
    DataGrid *m_grid;
    QVDCJET m_agents;
    QList<int> m_totalFields;

    deedlist::Declaration m_declaration;
    QString m_periodo;
    Date m_dueDate = EmptyDate;
    deedlist::DeedTotals m_totals;
};
