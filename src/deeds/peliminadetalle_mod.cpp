#include "deeds/peliminadetalle_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/record_access.h"

namespace PELIMINADETALLE_MOD {

namespace {

// Whether a line of the deed still has the operation code.
bool codeStillUsed(db::Database &database, const deed_store::DeedKey &key, qint64 operaNro,
    bool *used, db::DbError *error)
{
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
    if (!lines.open(error))
        return false;
    *used = false;
    record_access::forEachMatching(lines, key.indexValues(), [&](db::TableCursor &line) {
        *used = line.number(QStringLiteral("PDetNro")) > 0
            && line.number(QStringLiteral("PDetOperaNro")) == operaNro;
        return !*used;
    });
    return deed_store::readOk(lines, error);
}

} // namespace

bool Execute(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec, qint32 PDetNro)
{
    const auto key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    return deed_store::runWrite([&](db::Database &database, db::DbError *error) {
        // Lines are numbered from 1: an empty grid's line 0 deletes nothing.
        if (PDetNro <= 0)
            return true;
        db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"));
        if (!lines.open(error))
            return false;
        if (!record_access::find(
                lines, QList<Variant> { Variant::longValue(PDetNro) } + key.indexValues())) {
            return deed_store::readOk(lines, error);
        }
        const qint64 operaNro = lines.number(QStringLiteral("PDetOperaNro"));
        if (!lines.remove(error))
            return false;
        bool used = false;
        if (!codeStillUsed(database, key, operaNro, &used, error))
            return false;
        if (!used && !deed_store::deleteParcels(database, key, qint16(operaNro), error))
            return false;
        return deed_store::refreshHeaderTotals(database, key, error);
    });
}

} // namespace PELIMINADETALLE_MOD
