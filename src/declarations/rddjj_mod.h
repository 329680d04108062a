// RDDJJ_MOD: the printed sworn-declaration form "F-0184" of one monthly declaration: the agent,
// the period and its due date, the certificates and the deeds of each protocol, the advance
// payments made with slips, the three amounts and the agent's sworn statement.
#pragma once

#include "platform/db/database.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QList>
#include <QString>

namespace RDDJJ_MOD {

// Asks for the destination and prints; only reads the database. Cancelling the prompt prints
// nothing; a read failure is shown and prints nothing.
void Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

// The page step before every block: a block that would end below the page length goes whole to
// a new page, the old page getting its foot; the first block always begins page 1.
void EnsureRoom(int advance, bool final, int needed);

// The deeds of one protocol in the declaration, annulled ones included, first and last in
// IPERCABE order (number before year).
struct ProtocolFigures
{
    qint32 first = 0;
    qint32 last = 0;
    qint32 deeds = 0;
    qint16 annulled = 0;
};

// Counts the deeds of protocols "A" and "B" that carry the declaration's year, month and
// sequence. False with the error when the read failed.
bool CountDeedsByProtocol(db::Database &database, const QString &MaeAgente, qint16 DecAno,
    qint16 DecMes, qint16 DecSec, ProtocolFigures *a, ProtocolFigures *b, db::DbError *error);

} // namespace RDDJJ_MOD
