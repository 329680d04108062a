// Deletes one operation line of a deed, with the deed's parcels when the line was the last that
// stood on them; the last line of a deed that has a certificate leaves the deed without effect
// instead, so that its number and its certificate's stay explained.
#pragma once

#include "deeds/deed_store.h"

#include <QString>

namespace PELIMINADETALLE_MOD {

// Whether deleting the line PDetNro would leave without lines a deed that has a certificate
// (deed_store::hasCertificate): Execute then annuls the deed rather than deleting the line. On
// a connection, inside the caller's transaction.
bool annulsInstead(db::Database &database, const deed_store::DeedKey &key, qint32 PDetNro,
    bool *annuls, db::DbError *error);

// In one transaction: deletes the line PDetNro of the deed; the other lines keep their numbers.
// When a line was deleted, the deed's parcels stay with the lines that still stand on them, or go
// with it when it was the last (deed_parcels::lineDeleted); and a stored header gets PCabCantOper
// and PCabTotalSel counted again from the lines left. When annulsInstead holds, nothing is deleted
// and the deed's lines, header and certificates are marked annulled (deed_store::setAnnulled);
// *annulled then true. A line that is not stored, or a number below 1, changes nothing. A failure
// is shown, nothing changes and false is returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, qint32 PDetNro, bool *annulled = nullptr);

} // namespace PELIMINADETALLE_MOD
