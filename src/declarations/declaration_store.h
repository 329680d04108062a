// What the declaration procedures share: the declaration key, the period text and number that
// carry its one sequence digit, and the refusal of a sequence that digit cannot hold.
#pragma once

#include "deeds/deed_store.h"
#include "platform/db/dynaset.h"
#include "platform/db/table_cursor.h"

#include <QString>

namespace declaration_store {

struct DeclarationKey
{
    QString MaeAgente;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;

    // The four values in the order of IDECLARA (and of the head of IPERCABE1).
    QList<Variant> indexValues() const;
    // The key of the same period with another sequence.
    DeclarationKey withSequence(qint16 sequence) const;
};

// Trailing blanks of the agent code do not count, and would not fit its field.
DeclarationKey declarationKey(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

// The period text's digits read as one number: year × 1000 + month × 10 + sequence.
qint32 periodNumber(qint16 DecAno, qint16 DecMes, qint16 DecSec);

// The original declaration and nine rectifications: the period text has one sequence digit.
constexpr qint16 MaxSequence = 9;
inline const QString SequenceFullMessage = QStringLiteral(
    "El período ya tiene la declaración original y nueve rectificativas. No puede generar otra!");
// True when the sequence fits; otherwise the user is told and nothing may be stored.
bool sequenceFits(qint16 DecSec);

// Sets the key, period text and number and due date of the DECLARA row being written.
bool assignIdentity(db::TableCursor &row, const DeclarationKey &key, const Date &DecFecVenc);

// Reads one row of an SQL statement on the connection; false with the error when the statement
// failed or gave no row.
bool readOneRow(db::Dynaset &rows, db::DbError *error);

// Runs a look-up on the application's database; a failure it leaves is shown and false
// returned.
bool runRead(const deed_store::Work &work);

} // namespace declaration_store
