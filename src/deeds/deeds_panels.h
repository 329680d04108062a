// Registers what the deed entry panels open: operation entry and the operation view.
#pragma once

#include "operations/deed_key.h"
#include "platform/values/date.h"

#include <functional>

namespace deeds {

void registerPanels();

// Operation entry (a new line of the deed, on the deed date) and the operation view, as the
// operations subsystem provides them; while none is set the deed panel's buttons answer "Opcion
// no disponible".
using OperationEntryOpener = std::function<void(const operations::DeedKey &deed, Date PCabFecha)>;
using OperationViewOpener
    = std::function<void(const operations::DeedKey &deed, qint32 PDetNro, Date PCabFecha)>;
void setOperationOpeners(OperationEntryOpener entry, OperationViewOpener view);

// Open them through what was set.
void openOperationEntry(const operations::DeedKey &deed, Date PCabFecha);
void openOperationView(const operations::DeedKey &deed, qint32 PDetNro, Date PCabFecha);

} // namespace deeds
