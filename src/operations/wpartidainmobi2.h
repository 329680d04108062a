// WPARTIDAINMOBI2: the parcel lines stored for a deed, with their count and total, shown from
// the operation view; it changes nothing.
#pragma once

#include "operations/parcel_list_panel.h"

// The deed and the operation shown; all come back unchanged.
struct WPartida2Params
{
    operations::DeedKey deed;
    QString OperaDescrip;
    qint16 OperaNro = 0;
};

class WPARTIDAINMOBI2 : public DeedFramePanel<WPARTIDAINMOBI2, WPartida2Params, ParcelListPanel>
{
    Q_OBJECT
public:
    WPARTIDAINMOBI2();
    ~WPARTIDAINMOBI2() override;

protected:
    void onStart() override;
};
