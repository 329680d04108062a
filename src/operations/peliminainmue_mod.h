// Deletes a deed's parcel sets with their lines: all of them, or those entered after a moment
// (the parcels panel's cancel takes back only what was entered while it was open).
#pragma once

#include "operations/deed_key.h"
#include "runtime/data/record_access.h"

#include <QList>
#include <QPair>

namespace PELIMINAINMUE_MOD {

// The keys of a deed's parcels at a moment: its set numbers and its lines (set, line).
struct ParcelKeys
{
    QList<qint16> sets;
    QList<QPair<qint16, qint16>> lines;
};

// The keys of the deed's parcels now stored; a read failure is shown and gives false.
bool KeysOf(const operations::DeedKey &deed, ParcelKeys &keys);

// All in one transaction; a deed without parcels changes nothing. A failure is shown, nothing
// is deleted and false comes back. With kept, the sets and lines it names stay (and a set whose
// lines were all kept or that has lines left).
bool Execute(const operations::DeedKey &deed, record_access::WriteStatus *status = nullptr);
bool Execute(const operations::DeedKey &deed, const ParcelKeys &kept,
    record_access::WriteStatus *status = nullptr);

} // namespace PELIMINAINMUE_MOD
