// WPARTIDAINMOBILIARIA: the real-estate parcels of a deed, entered for one of its real-estate
// operations: the deed's parcel lines with their count and total, a line added, changed or
// deleted through the parcel line form, the total stored on the deed's parcel sets and handed
// back as the operation's base, or every parcel of the deed discarded.
#pragma once

#include "operations/parcel_list_panel.h"
#include "operations/peliminainmue_mod.h"

// The deed and its operation; PPadTotal comes back as the parcels' total when it was stored
// (or when the panel was closed without "Cancelar"), as passed after "Cancelar".
struct WPartidaParams
{
    operations::DeedKey deed;
    QString OperaDescrip;
    qint16 OperaNro = 0;
    Currency PPadTotal;
    Currency OperaBaseImp;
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

protected:
    void onStart() override;
    void unloadPanel() override;

private:
    void openLineForm(qint16 &setNumber, qint16 &lineNumber, const QString &mode);

    qint16 m_setForNew = 0; // the set the line form last stored a line in
    // The deed's parcels when the panel opened, which "Cancelar" leaves in place (none are
    // deleted when they could not be read).
    PELIMINAINMUE_MOD::ParcelKeys m_before;
    bool m_beforeKnown = false;
    bool m_settled = false; // stored or discarded: the total handed back is decided
};
