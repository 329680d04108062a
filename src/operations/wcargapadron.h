// WCARGAPADRON: the form "Carga Padron" in which one real-estate parcel line of a deed is entered
// or changed: the roll entry, the cadastral certificate, the kind, price, valuation and share,
// from which the reference valuation and the line's base are worked out before it is stored.
#pragma once

#include "operations/deed_panel_frame.h"
#include "operations/parcel_line.h"

class QLineEdit;

// The deed and the line's set and line numbers (0 and 0 for a new line); Opc "UPD" changes the
// line whose values come in `line`, anything else enters a new one; OperaBaseImp is the
// nomenclator's base percentage. The form stores nothing: a line that passes its checks comes
// back in `line` with `accepted` set, for the parcels panel to store with the others.
struct WCargaPadronParams
{
    operations::DeedKey deed;
    qint16 PPadNro = 0;
    qint16 PPadLin = 0;
    QString Opc;
    Currency OperaBaseImp;
    parcel_line::ParcelLine line {};
    bool accepted = false;
};

class WCARGAPADRON : public DeedFramePanel<WCARGAPADRON, WCargaPadronParams>
{
    Q_OBJECT
public:
    WCARGAPADRON();
    ~WCARGAPADRON() override;

    const parcel_line::ParcelLine &line() const { return m_line; }

    // The save ("&Grabar").
    void save();

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;

private:
    void buildControls();

    parcel_line::ParcelLine m_line;
    QVDCJET m_letters, m_kinds;
    QLineEdit *m_fecReg = nullptr;
};
