// Gives a saved deed its perception certificate: the number it already has, or the next number
// of the agent and the deed's year, recorded in CONSTANCIA and on the deed's header.
#pragma once

#include "deeds/deed_store.h"

#include <QString>

namespace PGENERACONSTANCIA_MOD {

enum class Outcome {
    Allocated, // a new number was stored
    Existing, // a version of the deed holds a valid certificate: nothing was written
    NoHeader, // the deed version has no header: nothing was written
    Failed, // the database refused: nothing was written
};

// The work on one connection, in one write transaction: the number is read and stored while the
// write lock is held, so two stations never take the same number. ConstaNro and ConstaAno are
// set only when the outcome is Allocated or Existing.
// A valid certificate is one on the header of any version of the deed (its copies in the
// sequences of the same month's declaration, deed_store::certificatesOf) whose CONSTANCIA row is
// not annulled; a deed of the same number in another month is another deed. A new number is the
// highest of the agent in the deed's year, annulled ones included, or MaeConsNro when MaeConsAno is
// that year and it is higher, plus 1; the CONSTANCIA row and the header's PCabNroCons and
// PCabAnoCons are written together.
Outcome allocate(db::Database &database, const deed_store::DeedKey &key, qint32 &ConstaNro,
    qint16 &ConstaAno, db::DbError *error);

// allocate() on the application's database. An existing certificate is shown as
// "Ya tiene Nro Constancia Generada!. Nro" with its number and year; a missing header as
// "No existe la Escritura!"; a database failure in the error box. Returns true when the deed
// has its certificate; the outputs are left as they were otherwise, so a number that was not
// stored is never handed out.
bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, qint32 &ConstaNro, qint16 &ConstaAno);

// The existing-certificate text: the number right-aligned in 6, "/", the year in 4.
QString existingText(qint32 ConstaNro, qint16 ConstaAno);

inline const QString NoHeaderMessage = QStringLiteral("No existe la Escritura!");

} // namespace PGENERACONSTANCIA_MOD
