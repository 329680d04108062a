// What the operation view shows of a stored line: which fields, locked or not, and with which
// captions, by the line's code and the nomenclator's operation type for it.
#pragma once

#include "operations/panel_layout.h"

namespace operation_view {

// The view's controls for code (0 when the line is not stored) and type (the nomenclator's
// OperaTipo, 0 when it has none).
operations::PanelLayout layoutFor(int code, int type);

} // namespace operation_view
