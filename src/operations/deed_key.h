// The six fields that name a deed, as the operation and parcel tables hold and seek them, and
// the failure box every store of these tables shows.
#pragma once

#include "platform/db/table_cursor.h"

#include <QList>
#include <QString>

namespace operations {

struct DeedKey
{
    QString MaeAgente;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint32 PCabEsNro = 0;
    QString PCabEsPro;
    qint16 PCabEsSec = 0;

    // In index order: agent, protocol, number, year, bis, sequence.
    QList<Variant> indexValues() const;
    bool assignTo(db::TableCursor &cursor) const;
    // Texts without trailing blanks, numbers exactly.
    bool matches(const db::TableCursor &cursor) const;
};

// A store failure in the program's one database error box; nothing when there is none.
void showStoreError(const db::DbError &error);

} // namespace operations
