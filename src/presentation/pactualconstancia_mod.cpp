/*
 * Inside one write run, finds the deed's header by its key on IPERCABE. It then asks
 * declaration_period whether the header's declaration was replaced, and only after that check does
 * it edit PCabImpreso.
 */
#include "presentation/pactualconstancia_mod.h"

#include "deeds/declaration_period.h"
#include "deeds/deed_store.h"
#include "runtime/data/record_access.h"

namespace PACTUALCONSTANCIA_MOD {

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
        if (!header.open(error))
            return false;
        // A header that is not found ends the run with false; readOk decides from the cursor
        // whether that came with a read error.
        if (!record_access::find(header, key.indexValues())) {
            deed_store::readOk(header, error);
            return false;
        }
        // A declaration that a later sequence replaced is history: its certificate prints again,
        // but nothing stored in it changes.
        QString latest;
        // The check uses the declaration fields stored on the header. Either a failing check or a
        // non-empty latest stops the run before anything is edited.
        if (!declaration_period::replacedBy(database, MaeAgente,
                qint16(header.number(QStringLiteral("DecAno"))),
                qint16(header.number(QStringLiteral("DecMes"))),
                qint16(header.number(QStringLiteral("DecSec"))), &latest, error)
            || !latest.isEmpty())
            return false;
        // Edit, set and update run in that order, and the first failure stops the chain with its
        // error.
        return header.edit(error)
            && header.setValue(QStringLiteral("PCabImpreso"), Variant::integer(1), error)
            && header.update(error);
    });
}

} // namespace PACTUALCONSTANCIA_MOD
