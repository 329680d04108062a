// Proposes the roll number of a new taxpayer: one above the highest number ever given, so that a
// number once given never names another taxpayer; and keeps the count of the numbers given.
#pragma once

#include "platform/db/database.h"

namespace PTRAEULTPADRON_MOD {

// The highest roll number: the field shows and the presentation file writes four digits.
inline constexpr qint16 LastNumber = 9999;

// PadronNro receives the number for a new taxpayer: one above the highest of the numbers given
// (PADRONULT), the roll's PadronNro and the deeds' PCabPadNro (1 when there is none). A
// taxpayer deleted from the roll keeps its number taken. When the highest is already
// LastNumber, FullMessage is shown and false returned (PadronNro 0).
bool Execute(qint16 &PadronNro);

// The same on a given connection, for callers that already hold its write lock; 0 with the
// error when there is no number left or the roll cannot be read.
qint16 nextNumber(db::Database &database, db::DbError *error = nullptr);

// Records that a taxpayer was given the number: the count of numbers given rises to it (never
// falls). The caller's transaction holds the insert (or delete) of the taxpayer, so both stand
// or neither.
bool recordGiven(db::Database &database, qint16 PadronNro, db::DbError *error = nullptr);

inline const QString FullMessage = QStringLiteral(
    "No quedan números de contribuyente libres: el último posible, 9999, ya fue asignado.");

} // namespace PTRAEULTPADRON_MOD
