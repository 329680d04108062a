// WPARTIDAINMOBILIARIA: the real-estate parcels of a deed, entered for one of its real-estate
// operations: the deed's parcel lines with their count and total, lines added, changed or
// deleted through the parcel line form, all stored at once with the total recorded on the deed's
// parcel sets and handed back as the operation's base (the stored lines that stand on the parcels
// following a new total, once the clerk has seen how), or the corrections discarded.
#pragma once

#include "operations/parcel_list_panel.h"

// The deed and its operation; PPadTotal comes back as the parcels' total after Grabar, as passed
// otherwise. PCabFecha, the deed date, chooses the nomenclator values of the stored lines that
// follow a new total. taken: the parcels the operation being entered holds, not stored yet (shown
// instead of the stored ones while those did not change); after Grabar on parcels no stored
// line stands on, the parcels handed back to be stored with that operation's line.
struct WPartidaParams
{
    operations::DeedKey deed;
    QString OperaDescrip;
    qint16 OperaNro = 0;
    Currency PPadTotal;
    Currency OperaBaseImp;
    Date PCabFecha = EmptyDate;
    deed_parcels::Taken taken = {};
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
    inline static const QString &ShownAsStored = deed_parcels::ShownAsStored;

protected:
    void onStart() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openLineForm(qint16 set, qint16 line, const QString &mode);
    // The clerk answers the perceive question for each follower whose answer no longer fits;
    // false when one was not answered.
    bool answerAgain(QList<deed_parcels::Follower> &followers);
    // After a refusal because the parcels changed meanwhile: the clerk is told and what is stored
    // is read again and listed, so that the next Grabar stores corrections made on it.
    void readAgain();

    deed_parcels::Stored m_stored; // the parcels and the lines on them when the panel opened
    bool m_loaded = false;
    bool m_settled = false; // stored or discarded: the total handed back is decided
};
