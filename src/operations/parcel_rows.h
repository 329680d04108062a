// What the parcel store procedures share: the keys of a deed's parcel sets and lines, the walk
// over a deed's headers, and the one-transaction frame every procedure runs in.
#pragma once

#include "operations/deed_key.h"
#include "runtime/data/record_access.h"

#include <functional>

namespace parcel_rows {

inline const QString Headers = QStringLiteral("PERPADRON");
inline const QString HeaderIndex = QStringLiteral("IPERPADRON");
inline const QString Lines = QStringLiteral("PERPADRON1");
inline const QString LineIndex = QStringLiteral("IPERPADRON11");

QList<Variant> setKey(qint16 PPadNro, const operations::DeedKey &deed);
QList<Variant> lineKey(qint16 PPadNro, const operations::DeedKey &deed, qint16 PPadLin);

// The set numbers of every header of the deed, whatever their number.
QList<qint16> deedSets(db::Database &dbase, const operations::DeedKey &deed, db::DbError *error);

// Writes the fields on every header of the deed; false with error set on a failure.
bool updateDeedHeaders(db::Database &dbase, const operations::DeedKey &deed,
    const record_access::Assign &assign, db::DbError *error);

// Runs work inside one transaction on AppDb and commits when it succeeds; a failure is shown
// and rolled back, so nothing is half written. Returns the status work left.
record_access::WriteStatus inTransaction(
    const std::function<record_access::WriteStatus(db::Database &)> &work);

} // namespace parcel_rows
