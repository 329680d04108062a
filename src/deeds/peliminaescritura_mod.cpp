/*
 * Deletes a deed in one write transaction: its lines numbered above 0, then its header, then,
 * through PELIMINAINMUE_MOD::removeOn, what the deed holds on that key. Any failure aborts the
 * work and runWrite rolls it back.
 */
#include "deeds/peliminaescritura_mod.h"

#include "deeds/deed_store.h"
#include "operations/peliminainmue_mod.h"
#include "runtime/data/record_access.h"

namespace PELIMINAESCRITURA_MOD {

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"));
        db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
        if (!lines.open(error) || !header.open(error))
            return false;
        bool ok = true;
        record_access::forEachMatching(lines, key.indexValues(), [&](db::TableCursor &line) {
            if (line.number(QStringLiteral("PDetNro")) > 0)
                ok = line.remove(error);
            return ok;
        });
        if (!ok || !deed_store::readOk(lines, error))
            return false;
        // A deed without a header is no error, and removeOn still runs.
        if (record_access::find(header, key.indexValues())) {
            if (!header.remove(error))
                return false;
        } else if (!deed_store::readOk(header, error)) {
            return false;
        }
        return PELIMINAINMUE_MOD::removeOn(database, key, error);
    });
}

} // namespace PELIMINAESCRITURA_MOD
