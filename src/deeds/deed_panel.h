// The deed entry panel: one implementation of the new-deed panel WNUEVAPERCEPCION and the
// modify-deed panel WMODFICAPERCEPCION, the mode being data. The header fields, the operations
// grid with its counters, and the buttons that add, delete and view operations and save, annul
// or leave the deed; the rules are DeedEntry's.
#pragma once

#include "deeds/deed_entry.h"
#include "operations/deed_panel_frame.h"
#include "runtime/fields/qvdcjet.h"

class DataGrid;
class PanelGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The parameters of both panels; the new panel takes the agent and the declaration, the modify
// panel the deed's key too. They come back unchanged: the result is in the database.
struct DeedPanelParams
{
    QString MaeAgente;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint32 PCabEsNro = 0;
    QString PCabEsPro;
    qint16 PCabEsSec = 0;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
};

class DeedPanel : public DeedPanelBase
{
    Q_OBJECT
public:
    DeedPanel(const QString &name, deeds::DeedMode mode);

    DeedPanelParams params;
    deeds::DeedEntry &entry() { return m_entry; }
    PanelGrid *operations() const { return m_lines; }
    // The line number of the grid's current row, 0 without one.
    qint32 currentLine() const { return deed_lines::lineNumber(m_line); }

    // The user events.
    void addOperation();
    void deleteOperation();
    void viewOperation();
    void saveDeed();
    void annulDeed();
    void cancelNewDeed();
    void protocolLeft();
    void bisChanged();
    void taxpayerPicked();
    void searchTaxpayer();

protected:
    // Opens panel T modal with the parameters; returns 0 once it has closed.
    template <class T> static int open(const DeedPanelParams &p)
    {
        return Panel::openInstance<T>([&p](T &panel) { panel.params = p; }, {});
    }

    void initAll() override;
    bool openBaseTables() override;
    void onStart() override;
    void onRefresh() override;
    void reloadGrids() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;
    void writeGridRow() override;
    void unloadPanel() override;
    bool hasUnsavedChanges() override { return m_entry.hasUnsavedDeed(); }

private:
    // Locks, visibility and the name label as the deed's state says.
    void applyState();
    // Asked before an action that changes the deed: false, the user told which declaration to
    // work in, when a later sequence of the month has replaced the deed's declaration.
    bool mayChangeDeed();
    // Borrar, Grabar and Anular: a rule of the entry that changes the deed, run once the
    // declaration allows it; true from it closes the panel, otherwise the panel reloads
    // (Refresh) or shows the deed again (Redisplay).
    void changeDeed(const std::function<bool()> &rule, AfterCall otherwise);

    deeds::DeedEntry m_entry;
    QList<Variant> m_line; // the grid's current row, empty without one
    QVDCJET m_roll;

    QLineEdit *m_date = nullptr;
    QComboBox *m_protocol = nullptr;
    QCheckBox *m_bis = nullptr;
    QComboBox *m_rollList = nullptr;
    QPushButton *m_search = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameRequired = nullptr;
    DataGrid *m_grid = nullptr;
    PanelGrid *m_lines = nullptr;
};

// "Nueva Percepción": a new deed of the declaration.
class WNUEVAPERCEPCION : public DeedPanel
{
    Q_OBJECT
public:
    WNUEVAPERCEPCION();
    // Opens the panel modal; returns 0 once it has closed (at once when it is open already).
    static int QVObjDsp(QString &MaeAgente, qint16 &DecAno, qint16 &DecMes, qint16 &DecSec);
};

// "Modifica Percepción": the deed of that key, of the declaration.
class WMODFICAPERCEPCION : public DeedPanel
{
    Q_OBJECT
public:
    WMODFICAPERCEPCION();
    static int QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis, qint32 &PCabEsNro,
        QString &PCabEsPro, qint16 &PCabEsSec, qint16 &DecAno, qint16 &DecMes, qint16 &DecSec);
};
