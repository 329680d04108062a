// Stores one real-estate parcel line of a deed in PERPADRON1, creating the deed's parcel set
// (PERPADRON, set 1) first when it is missing.
#pragma once

#include "operations/deed_key.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "runtime/data/record_access.h"

namespace PGRABADATOSPADRON_MOD {

// The values of a parcel line as the parcel line form passes them; the store computes none.
struct ParcelLine
{
    qint32 PPadCert = 0;
    Date PPadFecReg = EmptyDate;
    Currency PPadImporte;
    QString PPadPadLet;
    qint32 PPadPadPad = 0;
    qint16 PPadPadPH = 0;
    qint16 PPadPadReg = 0;
    Currency PPadParteInd; // undivided share, in percent
    Currency PPadPrecCon;
    Currency PPadValFis;
    Currency PPadVIR;
    QString PPadTInmue;

    bool operator==(const ParcelLine &) const = default;
};

// Sets the twelve values of a line on the cursor's row (its key stays as it is), and reads them.
bool assignValues(db::TableCursor &c, const ParcelLine &l);
ParcelLine readValues(const db::TableCursor &c);

// The line to change was deleted meanwhile (by another user).
inline const QString LineGone
    = QStringLiteral("La línea de la partida ya no está grabada: otro usuario la eliminó.");
inline const QString ShareTooHigh
    = QStringLiteral("El % de Parte Indivisa no puede ser mayor a 100!");

// Inside the caller's transaction, nothing shown: the set made sure of, then the line added or
// changed. PPadLin below 1 adds a line numbered after the set's highest and gives its number
// back; 1 or more changes that line (one that is gone fails with LineGone). When the set PPadNro
// is missing the deed's set 1 is used (and created when missing) and PPadNro becomes 1.
record_access::WriteStatus storeOn(db::Database &database, const operations::DeedKey &deed,
    qint16 &PPadNro, const ParcelLine &line, qint16 &PPadLin);

// Changes the stored line of that set and number inside the caller's transaction, whatever its
// number (older files hold lines numbered 0); a line that is gone is a failure (LineGone).
record_access::WriteStatus changeOn(db::Database &database, const operations::DeedKey &deed,
    qint16 PPadNro, const ParcelLine &line, qint16 PPadLin);

} // namespace PGRABADATOSPADRON_MOD
