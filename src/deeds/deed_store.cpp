#include "deeds/deed_store.h"

#include "agents/agents_support.h"
#include "platform/db/dynaset.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

namespace deed_store {

DeedKey deedKey(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis, qint32 PCabEsNro,
    const QString &PCabEsPro, qint16 PCabEsSec)
{
    // Trailing blanks do not count, and would not fit the key fields.
    return { trimRight(MaeAgente), PCabEsAno, PCabEsBis, PCabEsNro, trimRight(PCabEsPro),
        PCabEsSec };
}

namespace {

// Inside the procedure's transaction the write lock is ours: an edit never waits.
bool writeField(
    db::TableCursor &row, const QString &field, const Variant &value, db::DbError *error)
{
    return row.edit(error) && row.setValue(field, value, error) && row.update(error);
}

} // namespace

bool deleteParcels(
    db::Database &database, const DeedKey &key, std::optional<qint16> operaNro, db::DbError *error)
{
    db::TableCursor sets(database, QStringLiteral("PERPADRON"), QStringLiteral("IPERPADRON"));
    db::TableCursor lines(database, QStringLiteral("PERPADRON1"), QStringLiteral("IPERPADRON11"));
    if (!sets.open(error) || !lines.open(error))
        return false;
    // The sets' index begins with the set number: every set is looked at.
    for (; !sets.eof(); sets.moveNext()) {
        if (!key.matches(sets))
            continue;
        if (operaNro && sets.number(QStringLiteral("PPadOperaNro")) != *operaNro)
            continue;
        const QList<Variant> setKey
            = QList<Variant> { Variant::integer(qint16(sets.number(QStringLiteral("PPadNro")))) }
            + key.indexValues();
        bool ok = true;
        record_access::forEachMatching(lines, setKey, [&](db::TableCursor &line) {
            if (line.number(QStringLiteral("PPadLin")) > 0)
                ok = line.remove(error);
            return ok;
        });
        if (!ok || !readOk(lines, error) || !sets.remove(error))
            return false;
    }
    return readOk(sets, error);
}

bool setAnnulled(db::Database &database, const DeedKey &key, bool annulled, db::DbError *error)
{
    const Variant mark = Variant::integer(annulled ? 1 : 0);
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"));
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    db::TableCursor certificates(
        database, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA1"));
    if (!lines.open(error) || !header.open(error) || !certificates.open(error))
        return false;

    bool ok = true;
    record_access::forEachMatching(lines, key.indexValues(), [&](db::TableCursor &line) {
        if (line.number(QStringLiteral("PDetNro")) > 0)
            ok = writeField(line, QStringLiteral("PDetAnula"), mark, error);
        return ok;
    });
    if (!ok || !readOk(lines, error))
        return false;

    if (record_access::find(header, key.indexValues())) {
        const QString anula = annulled ? QStringLiteral("S") : QStringLiteral("");
        if (!writeField(header, QStringLiteral("PCabAnula"), anula, error))
            return false;
    } else if (!readOk(header, error)) {
        return false;
    }

    // Certificates carry the deed key they were issued for; their own number does not count.
    record_access::forEachMatching(certificates, key.indexValues(), [&](db::TableCursor &c) {
        ok = writeField(c, QStringLiteral("ConstaAnu"), mark, error);
        return ok;
    });
    return ok && readOk(certificates, error);
}

bool lacksCertificate(db::Database &database, const DeedKey &key, bool *lacks, db::DbError *error)
{
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!header.open(error))
        return false;
    *lacks = record_access::find(header, key.indexValues())
        && trimRight(header.text(QStringLiteral("PCabAnula"))).isEmpty()
        && header.number(QStringLiteral("PCabAnoCons")) == 0;
    return readOk(header, error);
}

bool readOk(const db::TableCursor &cursor, db::DbError *error)
{
    if (!cursor.lastError())
        return true;
    *error = cursor.lastError();
    return false;
}

void showError(const db::DbError &error)
{
    agents_support::showDbError(error);
}

bool runWrite(db::Database &database, const Work &work, db::DbError *error)
{
    db::Transaction t(database);
    const bool committed = t.begin(error) && work(database, error) && t.commit(error);
    t.rollback();
    database.freeLocks();
    return committed;
}

bool runWrite(const Work &work)
{
    db::DbError error = noAppDbError();
    db::Database *database = AppDb();
    if (database) {
        error.clear();
        if (runWrite(*database, work, &error))
            return true;
    }
    if (error)
        showError(error);
    return false;
}

} // namespace deed_store
