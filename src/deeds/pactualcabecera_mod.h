// Saves a deed's header with its date, taxpayer, line count and perceived total, or removes a
// deed left without lines (without effect when it has a certificate).
#pragma once

#include "deeds/deed_store.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>

namespace PACTUALCABECERA_MOD {

// What a save writes on the header besides the line count and total.
struct HeaderValues
{
    Date PCabFecha = EmptyDate;
    Currency PCabPadCuit;
    QString PCabPadNom;
    qint16 PCabPadNro = 0;
};

// The save's work on a connection inside the caller's write transaction: counts the deed's
// lines numbered above 0 (handed back in totals). With lines, a stored header gets PCabFecha
// with its year and month, the taxpayer, PCabCantOper := the count, PCabFecGraba := today and
// PCabTotalSel := the perceived total of the lines as stored, so the header never disagrees
// with its lines; every other field keeps its value. Without lines, when deleteIfEmpty is 1,
// the header is deleted, or, for a deed that has a certificate (deed_store::hasCertificate),
// the deed is marked annulled with its certificates instead. False with the error when the
// database refused.
bool update(db::Database &database, const deed_store::DeedKey &key, const HeaderValues &values,
    qint16 deleteIfEmpty, deed_store::LineTotals *totals, db::DbError *error);

// update() in a transaction of its own; without lines "No tiene Operaciones Grabadas!" is shown,
// PCabTotalSel then 0. A failure is shown, nothing is written and false returned.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, Date PCabFecha, Currency PCabPadCuit,
    const QString &PCabPadNom, qint16 PCabPadNro, Currency &PCabTotalSel, qint16 deleteIfEmpty);

inline const QString NoLinesMessage = QStringLiteral("No tiene Operaciones Grabadas!");

} // namespace PACTUALCABECERA_MOD
