// Gives a deed its advance-payment slip: the agent's next slip number, which runs over every
// deed of the agent and starts after the number the agent had reached before this program.
#pragma once

#include "deeds/deed_store.h"

#include <QString>

namespace PGENERABOLETA_MOD {

enum class Outcome {
    Allocated, // a new number was stored on the deed
    Existing, // the deed had a slip already: its number stands and nothing was written
    NoHeader, // the deed version has no header: nothing was written
    Failed, // the database refused: nothing was written
};

// The work on one connection, in one write transaction: the highest number is read and the new
// one stored while the write lock is held, so two stations never give out the same number.
// The new number is the larger of the agent's highest PCabBoleta and MaeBolPago, plus 1. Only
// PCabBoleta is written. PCabBoleta is set only when the outcome is Allocated or Existing.
Outcome allocate(
    db::Database &database, const deed_store::DeedKey &key, qint32 &PCabBoleta, db::DbError *error);

// allocate() on the application's database, the deed key in the order of IPERCABE. Returns true
// when the deed holds its slip, whose number PCabBoleta then carries; a missing header writes
// and shows nothing, a database failure is shown. PCabBoleta is left as it was otherwise, so a
// number that was not stored is never printed.
bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec, qint32 &PCabBoleta);

} // namespace PGENERABOLETA_MOD
