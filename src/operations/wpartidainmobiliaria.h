// WPARTIDAINMOBILIARIA: the real-estate parcels of a deed, entered for one of its real-estate
// operations: the deed's parcel lines with their count and total, lines added, changed or
// deleted through the parcel line form, all stored at once with the total recorded on the deed's
// parcel sets and handed back as the operation's base (the stored lines that stand on the parcels
// following a new total, once the clerk has seen how), or the corrections discarded.
#pragma once

#include "operations/parcel_list_panel.h"

// The deed and its operation; PPadTotal comes back as the parcels' total when they were stored,
// as passed otherwise. PCabFecha, the deed date, chooses the nomenclator values of the stored
// lines that follow a new total.
struct WPartidaParams
{
    operations::DeedKey deed;
    QString OperaDescrip;
    qint16 OperaNro = 0;
    Currency PPadTotal;
    Currency OperaBaseImp;
    Date PCabFecha = EmptyDate;
};

class WPARTIDAINMOBILIARIA
    : public DeedFramePanel<WPARTIDAINMOBILIARIA, WPartidaParams, ParcelListPanel>
{
    Q_OBJECT
public:
    WPARTIDAINMOBILIARIA();
    ~WPARTIDAINMOBILIARIA() override;

    // The user events.
    void addLine();
    void modifyLine();
    void deleteLine();
    void store();
    void cancel();

    bool hasUnsavedChanges() override;

    inline static const QString CancelQuestion = QStringLiteral("Cancela esta Carga de Datos?");

protected:
    void onStart() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openLineForm(qint16 set, qint16 line, const QString &mode);

    deed_parcels::Stored m_stored; // the parcels and the lines on them when the panel opened
    bool m_loaded = false;
    bool m_settled = false; // stored or discarded: the total handed back is decided
};
