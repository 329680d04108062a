// What the deed store procedures share: the deed key in the order of the tables' indexes, the
// count and perceived total of a deed's lines, the annulled marks, and the
// one write transaction in which every procedure does all of its work.
#pragma once

#include "operations/deed_key.h"
#include "operations/deed_totals.h"
#include "platform/db/table_cursor.h"
#include "platform/values/currency.h"

#include <QString>
#include <functional>

namespace deed_store {

// The key as the operation stores hold it; indexValues() gives it in the indexes' order.
using DeedKey = operations::DeedKey;

// The procedures take the key in this order; the indexes hold it in another.
DeedKey deedKey(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec);

using deed_totals::LineTotals;
using deed_totals::lineTotals;
// Writes the line count and perceived total on the stored header; a deed without a header is
// no error.
using deed_totals::refreshHeaderTotals;

// A deed is one deed in every declaration sequence that holds a version of it: its versions are
// the headers of its agent, protocol, number, year and bis in the declarations of one month (a
// declaration and its rectifications), the month being that of the key's own header.
// A certificate of the deed: carried on a version's header (PCabNroCons, PCabAnoCons) or issued
// for a version's key (the key itself when it has no header).
struct Certificate
{
    qint16 year = 0;
    qint32 number = 0;
    bool onHeader = false; // a version's header carries it
    bool stored = false; // its CONSTANCIA row exists
    bool annulled = false; // ConstaAnu 1
};

// The deed's certificates, each once, in ascending sequence of its versions.
bool certificatesOf(db::Database &database, const DeedKey &key, QList<Certificate> *certificates,
    db::DbError *error);

// Whether the deed has any certificate, valid or annulled: such a deed is never deleted, since
// its certificate's number must stay explained.
bool hasCertificate(db::Database &database, const DeedKey &key, bool *has, db::DbError *error);

// Whether the key's agent, protocol, number, year and bis are free for a deed of the month
// DecAno/DecMes: no declaration outside that month (whose sequences hold the versions of one
// deed) has a deed with them. False with *refusal, the text naming the declaration that has one,
// or with the error when the read failed.
bool numberFree(db::Database &database, const DeedKey &key, qint16 DecAno, qint16 DecMes,
    QString *refusal, db::DbError *error);

// The annulled marks of the deed's lines (above 0) and header: 1 and "S" when annulled, else 0
// and the empty text; and the same mark on every certificate of the deed, whichever version it
// was issued for.
bool setAnnulled(db::Database &database, const DeedKey &key, bool annulled, db::DbError *error);

// Whether the deed version's header is in effect and carries no certificate (PCabAnoCons 0);
// false with the error when it could not be read. A missing header needs none.
bool lacksCertificate(db::Database &database, const DeedKey &key, bool *lacks, db::DbError *error);

// False with the error when the cursor met one (a seek or a walk that stopped on a read error
// rather than at the end of its rows).
bool readOk(const db::TableCursor &cursor, db::DbError *error);

// Runs the work in one write transaction on the application's database. When it returns false
// everything is rolled back; an error it leaves is shown, none means it has told the user
// already or there was nothing to tell. True once committed.
using Work = std::function<bool(db::Database &, db::DbError *)>;
bool runWrite(const Work &work);
// The same on a given connection, the error handed back rather than shown.
bool runWrite(db::Database &database, const Work &work, db::DbError *error);

// Runs reads on the application's database; a failure is shown and false returned.
bool runRead(const Work &work);

// Shows a database failure in the program's error box.
void showError(const db::DbError &error);

} // namespace deed_store
