// What the parcels panel and the parcels view share: the deed and operation bands, the grid of
// the deed's parcel lines (every parcel set of the deed) with their count and total, and the
// current line's key.
#pragma once

#include "operations/deed_panel_frame.h"
#include "operations/deed_parcels.h"
#include "operations/parcel_draft.h"

class DataGrid;
class QLineEdit;
class QPushButton;

class ParcelListPanel : public DeedPanelBase
{
    Q_OBJECT
public:
    ParcelListPanel(const QString &name, QWidget *parent = nullptr);
    ~ParcelListPanel() override;

    // The deed and operation shown (copied from the parameters when the panel starts).
    operations::DeedKey deed;
    QString OperaDescrip;
    qint16 OperaNro = 0;
    // The number of the deed's lines and the sum of their amounts.
    qint16 Xson = 0;
    Currency Xtotal;
    // The current line's set and line numbers; 0 without a current line.
    qint16 PPadNro = 0;
    qint16 PPadLin = 0;

    PanelGrid *panelGrid() const { return m_panelGrid; }
    // The lines listed: as stored, or as the panel corrects them.
    const deed_parcels::Draft &draft() const { return m_draft; }

protected:
    // Builds the bands, the grid and the count and total; the date column's caption differs.
    void buildList(const QString &dateCaption);
    // Below the main band, in twips: where the panel puts its buttons.
    static constexpr int ListBottom = 5500;

    bool openBaseTables() override;
    void onRefresh() override;
    void gridRowRead(PanelGrid *grid, const QList<Variant> &values) override;

    deed_parcels::Draft m_draft;
    // Each refresh lists the lines as stored; a panel that corrects them lists its draft.
    bool m_listStored = true;

private:
    void loadRows(PanelGrid &grid);

    QList<deed_frame::GridColumn> m_columns;
    DataGrid *m_grid = nullptr;
    PanelGrid *m_panelGrid = nullptr;
};
