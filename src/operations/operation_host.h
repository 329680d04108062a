// What operation entry asks of its panel: the parcels panel, the perceive question and the
// status bar, so the entry rules run without widgets and tests answer in the panel's place.
#pragma once

#include "operations/operation_entry.h"

namespace operations {

class OperationHost
{
public:
    virtual ~OperationHost() = default;
    // The deed's parcels (the parcels panel, modal): their total comes back in e.PPadTotal.
    virtual void takeParcels(OperationEntry &e) = 0;
    // Whether the agent perceived e.PDetImpSel (the perceive dialog, modal): true when accepted,
    // with e.PDetPercibe, PDetNoPerc, PDetLiqNro, PDetLiqAno and PDetImpDeu filled in.
    virtual bool askPerceive(OperationEntry &e) = 0;
    // The third panel of the main window's status bar.
    virtual void setStatusText(const QString &text) = 0;
};

} // namespace operations
