// Proposes the roll number of a new taxpayer: one above the highest number the roll or any deed
// holds, so that a number once given never names another taxpayer.
#pragma once

#include "platform/db/database.h"

namespace PTRAEULTPADRON_MOD {

// PadronNro receives the number for a new taxpayer: the highest positive PadronNro of the roll
// or PCabPadNro of the deeds, plus one (1 when there is none). A taxpayer deleted from the roll
// keeps its number taken while a deed names it. When that is already 32767, the highest the
// field holds, the error's message is shown and false returned (PadronNro 0).
bool Execute(qint16 &PadronNro);

// The same on a given connection, for callers that already hold its write lock; 0 with the
// error when there is no number left or the roll cannot be read.
qint16 nextNumber(db::Database &database, db::DbError *error = nullptr);

inline const QString FullMessage = QStringLiteral(
    "No quedan números de contribuyente libres: el último posible, 32767, ya está en uso.");

} // namespace PTRAEULTPADRON_MOD
