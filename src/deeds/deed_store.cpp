/*
 * Reads and writes deed rows across the PERCABE headers, PERDETA lines and CONSTANCIA
 * certificates, and wraps each procedure's work in a transaction or a read pass. versionsOf
 * gathers the headers that share the key's first five index values and its declaration month.
 * certificatesOf turns those versions into a deduplicated certificate list, which hasCertificate
 * and setAnnulled build on. setAnnulled reads that list before it writes any mark. Every reader
 * and writer reports a cursor failure through readOk. runWrite and runRead free the database locks
 * after every run, whatever the outcome.
 */
#include "deeds/deed_store.h"

#include "agents/agents_support.h"
#include "deeds/declaration_period.h"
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
    // Each step runs only if the one before it succeeded, so a refused edit never reaches setValue
    // or update.
    return row.edit(error) && row.setValue(field, value, error) && row.update(error);
}

} // namespace

namespace {

// One header of the deed: its declaration sequence and the certificate year and number it carries,
// where a year of 0 means it carries none.
struct Version
{
    qint16 sequence = 0;
    qint16 consAno = 0;
    qint32 consNro = 0;
};

// The deed's versions in ascending sequence; the key alone, carrying nothing, when it has no
// header.
bool versionsOf(
    db::Database &database, const DeedKey &key, QList<Version> *versions, db::DbError *error)
{
    // Two cursors on the same index: own stays on the key's header for its DecAno/DecMes while all
    // walks its siblings.
    db::TableCursor own(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    db::TableCursor all(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!own.open(error) || !all.open(error))
        return false;
    // A missing header yields one version with the key's own sequence and consAno 0, so
    // certificatesOf still looks for certificates issued for that key.
    if (!record_access::find(own, key.indexValues())) {
        *versions = { Version { key.PCabEsSec } };
        return readOk(own, error);
    }
    const qint64 decAno = own.number(QStringLiteral("DecAno"));
    const qint64 decMes = own.number(QStringLiteral("DecMes"));
    // The first five index values leave out the sequence, so the walk visits every sequence of the
    // deed; only rows of the key's declaration month are kept.
    record_access::forEachMatching(all, key.indexValues().mid(0, 5), [&](db::TableCursor &row) {
        if (row.number(QStringLiteral("DecAno")) == decAno
            && row.number(QStringLiteral("DecMes")) == decMes)
            versions->append({ qint16(row.number(QStringLiteral("PCabEsSec"))),
                qint16(row.number(QStringLiteral("PCabAnoCons"))),
                qint32(row.number(QStringLiteral("PCabNroCons"))) });
        // Returning true keeps the walk going to the last matching row.
        return true;
    });
    return readOk(all, error);
}

} // namespace

bool certificatesOf(db::Database &database, const DeedKey &key, QList<Certificate> *certificates,
    db::DbError *error)
{
    QList<Version> versions;
    if (!versionsOf(database, key, &versions, error))
        return false;
    db::TableCursor numbered(
        database, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA"), true);
    db::TableCursor issued(
        database, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA1"), true);
    if (!numbered.open(error) || !issued.open(error))
        return false;
    // Merges by year and number only; a repeat can turn onHeader on, while stored and annulled
    // keep the first entry's values. For example, header-carried 24/15 followed by an issued 24/15
    // gives one entry with onHeader true.
    const auto add = [certificates](const Certificate &c) {
        for (Certificate &known : *certificates)
            if (known.year == c.year && known.number == c.number) {
                known.onHeader = known.onHeader || c.onHeader;
                return;
            }
        certificates->append(c);
    };
    // The list is rebuilt from scratch, so any entries the caller passed in are dropped.
    certificates->clear();
    for (const Version &v : versions) {
        if (v.consAno != 0) {
            // A certificate named on a header is added before those issued for the version, so its
            // stored and annulled come from its own CONSTANCIA lookup.
            Certificate c { v.consAno, v.consNro, true };
            c.stored = record_access::find(numbered,
                { key.MaeAgente, Variant::integer(v.consAno), Variant::longValue(v.consNro) });
            c.annulled = c.stored && numbered.number(QStringLiteral("ConstaAnu")) == 1;
            if (!readOk(numbered, error))
                return false;
            add(c);
        }
        // Issued certificates are looked up under each version's full key, with the sequence
        // replaced by the version's.
        DeedKey version = key;
        version.PCabEsSec = v.sequence;
        record_access::forEachMatching(issued, version.indexValues(), [&](db::TableCursor &row) {
            add({ qint16(row.number(QStringLiteral("ConstaAno"))),
                qint32(row.number(QStringLiteral("ConstaNro"))), false, true,
                row.number(QStringLiteral("ConstaAnu")) == 1 });
            return true;
        });
        if (!readOk(issued, error))
            return false;
    }
    return true;
}

bool hasCertificate(db::Database &database, const DeedKey &key, bool *has, db::DbError *error)
{
    QList<Certificate> certificates;
    if (!certificatesOf(database, key, &certificates, error))
        return false;
    *has = !certificates.isEmpty();
    return true;
}

bool numberFree(db::Database &database, const DeedKey &key, qint16 DecAno, qint16 DecMes,
    QString *refusal, db::DbError *error)
{
    db::TableCursor headers(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!headers.open(error))
        return false;
    refusal->clear();
    // Only the first five index values are used, so headers of every sequence are seen.
    record_access::forEachMatching(headers, key.indexValues().mid(0, 5), [&](db::TableCursor &row) {
        const qint64 ano = row.number(QStringLiteral("DecAno"));
        const qint64 mes = row.number(QStringLiteral("DecMes"));
        // A header in the asked month is a version of the same deed and does not count against the
        // number.
        if (ano == DecAno && mes == DecMes)
            return true;
        *refusal = QStringLiteral("Ya existe Nro de Escritura en otra Declaración!. Periodo ")
            + declaration_period::periodText(
                qint16(ano), qint16(mes), qint16(row.number(QStringLiteral("DecSec"))));
        // Returning false stops the walk at the first conflicting header, so the refusal names
        // only that declaration.
        return false;
    });
    // A refusal gives false with the error untouched; callers tell it apart from a failed read by
    // checking the error.
    return readOk(headers, error) && refusal->isEmpty();
}

bool setAnnulled(db::Database &database, const DeedKey &key, bool annulled, db::DbError *error)
{
    // Read before anything is marked: the versions' headers name the certificates.
    QList<Certificate> deedCertificates;
    if (!certificatesOf(database, key, &deedCertificates, error))
        return false;
    // The same integer serves for PDetAnula and ConstaAnu; the header gets the text "S" or the
    // empty text instead.
    const Variant mark = Variant::integer(annulled ? 1 : 0);
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"));
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    db::TableCursor certificates(
        database, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA"));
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

    // A missing header is no error; only a failed read aborts.
    if (record_access::find(header, key.indexValues())) {
        const QString anula = annulled ? QStringLiteral("S") : QStringLiteral("");
        if (!writeField(header, QStringLiteral("PCabAnula"), anula, error))
            return false;
    } else if (!readOk(header, error)) {
        return false;
    }

    // Certificates without a CONSTANCIA row are skipped; the others are looked up again on the
    // writable cursor before they are marked.
    for (const Certificate &c : deedCertificates) {
        if (!c.stored)
            continue;
        if (!record_access::find(certificates,
                { key.MaeAgente, Variant::integer(c.year), Variant::longValue(c.number) })) {
            if (!readOk(certificates, error))
                return false;
            continue;
        }
        if (!writeField(certificates, QStringLiteral("ConstaAnu"), mark, error))
            return false;
    }
    return true;
}

bool lacksCertificate(db::Database &database, const DeedKey &key, bool *lacks, db::DbError *error)
{
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!header.open(error))
        return false;
    *lacks = record_access::find(header, key.indexValues())
        && trimRight(header.text(QStringLiteral("PCabAnula"))).isEmpty()
        && header.number(QStringLiteral("PCabAnoCons")) == 0;
    // When the read fails, *lacks is still set from the find, but the caller gets false.
    return readOk(header, error);
}

// A cursor that found nothing but has no error counts as a successful read.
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
    // Short-circuits, so a failed begin skips the work and a failed work skips the commit.
    const bool committed = t.begin(error) && work(database, error) && t.commit(error);
    // Called on every path; when commit has failed or was skipped, this undoes the work.
    t.rollback();
    database.freeLocks();
    return committed;
}

bool runWrite(const Work &work)
{
    // Starts as the missing-database error so that it is shown when AppDb() is null; it is cleared
    // once a database exists.
    db::DbError error = noAppDbError();
    db::Database *database = AppDb();
    if (database) {
        error.clear();
        if (runWrite(*database, work, &error))
            return true;
    }
    // Work that failed without setting an error shows nothing.
    if (error)
        showError(error);
    return false;
}

bool runRead(const Work &work)
{
    // As in runWrite, a missing database leaves noAppDbError to be shown.
    db::DbError error = noAppDbError();
    if (db::Database *database = AppDb()) {
        error.clear();
        const bool read = work(*database, &error);
        // Locks are freed whether the work succeeded or not.
        database->freeLocks();
        if (read)
            return true;
    }
    showError(error);
    return false;
}

} // namespace deed_store
