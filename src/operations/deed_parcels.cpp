#include "operations/deed_parcels.h"

#include "operations/deed_totals.h"
#include "operations/parcel_rows.h"
#include "operations/peliminainmue_mod.h"
#include "operations/stamp_tax.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"

#include <algorithm>

namespace deed_parcels {

namespace {

using namespace parcel_rows;

const QString LineTable = QStringLiteral("PERDETA");

DeclarationLink &link()
{
    static DeclarationLink l;
    return l;
}

QString amount(Currency value)
{
    return qv_stdfu_mod::FormatPicture(
        Variant(value), QStringLiteral("#########0.00;-########0.00"));
}

QString codeList(const QList<StandingLine> &lines)
{
    QStringList codes;
    for (const StandingLine &l : lines)
        codes << QString::number(l.code);
    return codes.join(QStringLiteral(", "));
}

// Why a walk stopped short of its end, if it did.
bool walked(const db::TableCursor &c, db::DbError *error)
{
    const db::DbError e = c.readError() ? c.readError() : c.lastError();
    if (e)
        *error = e;
    return !e;
}

StandingLine standingLine(const db::TableCursor &c)
{
    StandingLine s;
    s.PDetNro = qint32(c.number("PDetNro"));
    s.code = qint16(c.number("PDetOperaNro"));
    s.PDetValFis = c.currency("PDetValFis");
    s.PDetBImp = c.currency("PDetBImp");
    s.PDetImpSel = c.currency("PDetImpSel");
    s.PDetPorExe = c.currency("PDetPorExe");
    s.PDetCantAno = qint16(c.number("PDetCantAno"));
    s.PDetMasDe = qint16(c.number("PDetMasDe"));
    s.PDetSujeto = qint16(c.number("PDetSujeto"));
    s.PDetOtorga = qint16(c.number("PDetOtorga"));
    return s;
}

bool recordOwner(db::Database &database, const DeedKey &deed, qint16 code, db::DbError *error)
{
    return updateDeedHeaders(
        database, deed,
        [code](db::TableCursor &c) { return c.setValue("PPadOperaNro", Variant::integer(code)); },
        error);
}

// The parcel lines as they are to stand: gone, changed or added against what was read.
bool writeParcels(db::Database &database, const DeedKey &deed, const QList<Parcel> &before,
    const QList<Parcel> &after, db::DbError *error)
{
    db::TableCursor lines(database, Lines, LineIndex);
    db::TableCursor headers(database, Headers, HeaderIndex);
    if (!lines.open(error) || !headers.open(error))
        return false;
    const auto keyOf = [&deed](const Parcel &p) { return lineKey(p.PPadNro, deed, p.PPadLin); };
    const auto failed = [error](const record_access::WriteStatus &st) {
        if (st.ok())
            return false;
        *error = st.error ? st.error : db::DbError { db::ErrNoCurrentRecord, ChangedMeanwhile };
        return true;
    };
    for (const Parcel &old : before) {
        const bool kept = std::any_of(after.begin(), after.end(),
            [&](const Parcel &p) { return p.PPadNro == old.PPadNro && p.PPadLin == old.PPadLin; });
        if (!kept && failed(record_access::deleteRow(lines, keyOf(old))))
            return false;
    }
    for (const Parcel &p : after) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const Parcel &old) {
            return old.PPadNro == p.PPadNro && old.PPadLin == p.PPadLin;
        });
        // No line is ever left without its set.
        if (!record_access::find(headers, setKey(p.PPadNro, deed))) {
            if (!walked(headers, error))
                return false;
            const auto st = record_access::insertRow(headers, [&](db::TableCursor &c) {
                return c.setValue("PPadNro", Variant::integer(p.PPadNro)) && deed.assignTo(c);
            });
            if (failed(st))
                return false;
        }
        if (was != before.end()) {
            if (was->values != p.values
                && failed(record_access::updateRow(lines, keyOf(p), [&](db::TableCursor &c) {
                       return PGRABADATOSPADRON_MOD::assignValues(c, p.values);
                   })))
                return false;
            continue;
        }
        const auto st = record_access::insertRow(lines, [&](db::TableCursor &c) {
            return c.setValue("PPadNro", Variant::integer(p.PPadNro)) && deed.assignTo(c)
                && c.setValue("PPadLin", Variant::integer(p.PPadLin))
                && PGRABADATOSPADRON_MOD::assignValues(c, p.values);
        });
        if (failed(st))
            return false;
    }
    return true;
}

bool writeFollowers(db::Database &database, const DeedKey &deed, const QList<Follower> &followers,
    db::DbError *error)
{
    db::TableCursor lines(database, LineTable, QStringLiteral("IPERDETA"));
    if (!lines.open(error))
        return false;
    for (const Follower &f : followers) {
        const auto st = record_access::updateRow(lines,
            QList<Variant> { Variant::longValue(f.before.PDetNro) } + deed.indexValues(),
            [&f](db::TableCursor &c) {
                return c.setValue("PDetValFis", f.PDetValFis) && c.setValue("PDetBImp", f.PDetBImp)
                    && c.setValue("PDetAlic", f.PDetAlic)
                    && c.setValue("PDetImpCalc", f.PDetImpCalc)
                    && c.setValue("PDetImpSel", f.PDetImpSel);
            });
        if (!st.ok()) {
            *error = st.error ? st.error : db::DbError { db::ErrNoCurrentRecord, ChangedMeanwhile };
            return false;
        }
    }
    return true;
}

} // namespace

Currency Stored::total() const
{
    Currency sum;
    for (const Parcel &p : parcels)
        sum += p.values.PPadImporte;
    return sum;
}

qint16 Stored::ownerCode() const
{
    for (const StandingLine &s : standing)
        if (s.code == PPadOperaNro)
            return PPadOperaNro;
    return standing.isEmpty() ? PPadOperaNro : standing.first().code;
}

bool read(db::Database &database, const DeedKey &deed, Stored *stored, db::DbError *error)
{
    *stored = {};
    // Both parcel indexes begin with the set number: the deed's rows are found by a walk.
    db::TableCursor sets(database, Headers, HeaderIndex, true);
    if (!sets.open(error))
        return false;
    for (; !sets.eof(); sets.moveNext()) {
        if (!deed.matches(sets))
            continue;
        stored->sets << qint16(sets.number("PPadNro"));
        if (stored->PPadOperaNro == 0)
            stored->PPadOperaNro = qint16(sets.number("PPadOperaNro"));
    }
    if (!walked(sets, error))
        return false;
    db::TableCursor lines(database, Lines, LineIndex, true);
    if (!lines.open(error))
        return false;
    for (; !lines.eof(); lines.moveNext())
        if (deed.matches(lines))
            stored->parcels << Parcel { qint16(lines.number("PPadNro")),
                qint16(lines.number("PPadLin")), PGRABADATOSPADRON_MOD::readValues(lines) };
    if (!walked(lines, error))
        return false;
    db::TableCursor opLines(database, LineTable, QStringLiteral("IPERDETA1"), true);
    if (!opLines.open(error))
        return false;
    record_access::forEachMatching(opLines, deed.indexValues(), [&](db::TableCursor &c) {
        if (c.number("PDetNro") > 0 && c.number("PDetPartidas") == 1)
            stored->standing << standingLine(c);
        return true;
    });
    std::sort(stored->standing.begin(), stored->standing.end(),
        [](const StandingLine &a, const StandingLine &b) { return a.PDetNro < b.PDetNro; });
    return walked(opLines, error);
}

bool read(const DeedKey &deed, Stored &stored)
{
    db::DbError error { db::ErrGeneral, QStringLiteral("La base de datos está cerrada.") };
    bool ok = false;
    if (db::Database *database = AppDb()) {
        error.clear();
        ok = read(*database, deed, &stored, &error);
        database->freeLocks();
    }
    operations::showStoreError(error);
    return ok;
}

void Draft::reset(const Stored &stored)
{
    m_stored = stored.parcels;
    m_parcels = stored.parcels;
    m_sets = stored.sets;
    for (const Parcel &p : stored.parcels)
        if (!m_sets.contains(p.PPadNro))
            m_sets << p.PPadNro;
}

Currency Draft::total() const
{
    Currency sum;
    for (const Parcel &p : m_parcels)
        sum += p.values.PPadImporte;
    return sum;
}

const Parcel *Draft::find(qint16 set, qint16 line) const
{
    for (const Parcel &p : m_parcels)
        if (p.PPadNro == set && p.PPadLin == line)
            return &p;
    return nullptr;
}

Parcel Draft::add(const ParcelLine &values)
{
    Parcel p;
    p.values = values;
    // The deed has one set: the first of those it has, else set 1.
    p.PPadNro = m_sets.isEmpty() ? qint16(1) : *std::min_element(m_sets.begin(), m_sets.end());
    for (const Parcel &q : m_parcels)
        if (q.PPadNro == p.PPadNro)
            p.PPadLin = std::max(p.PPadLin, q.PPadLin);
    ++p.PPadLin;
    // In set and line order, as the stored lines are listed.
    const auto at = std::upper_bound(
        m_parcels.begin(), m_parcels.end(), p, [](const Parcel &a, const Parcel &b) {
            return std::pair(a.PPadNro, a.PPadLin) < std::pair(b.PPadNro, b.PPadLin);
        });
    m_parcels.insert(at, p);
    return p;
}

bool Draft::change(qint16 set, qint16 line, const ParcelLine &values)
{
    for (Parcel &p : m_parcels) {
        if (p.PPadNro == set && p.PPadLin == line) {
            p.values = values;
            return true;
        }
    }
    return false;
}

bool Draft::remove(qint16 set, qint16 line)
{
    return m_parcels.removeIf([&](const Parcel &p) {
        return p.PPadNro == set && p.PPadLin == line;
    }) > 0;
}

bool follow(const Stored &stored, Currency total, const Date &deedDate, QList<Follower> *followers,
    QString *refusal, const code_gate::Lookup &lookup)
{
    followers->clear();
    QList<StandingLine> changing;
    for (const StandingLine &s : stored.standing)
        if (s.PDetValFis != total)
            changing << s;
    if (changing.isEmpty())
        return true;
    if (total <= Currency()) {
        *refusal = (changing.size() == 1 ? QStringLiteral("La Operación %1 toma")
                                         : QStringLiteral("Las Operaciones %1 toman"))
                       .arg(codeList(changing))
            + QStringLiteral(" el Importe Total de las Partidas: no pueden quedar sin importe.");
        return false;
    }
    for (const StandingLine &s : changing) {
        PTRAENOMENCLA_MOD::OperaValues values;
        const bool found
            = lookup ? lookup(s.code, values) : PTRAENOMENCLA_MOD::Execute(s.code, values);
        if (!found) {
            *refusal = QStringLiteral("La Operación %1 no está en el Nomenclador: su impuesto no "
                                      "se puede calcular con el nuevo Importe Total.")
                           .arg(s.code);
            followers->clear();
            return false;
        }
        operations::OperationEntry e;
        e.PCabFecha = deedDate;
        e.OperaNro = s.code;
        e.acceptedCode = s.code;
        e.shownCode = s.code;
        code_gate::takeNomenclatorValues(e, values);
        e.PDetValFis = total;
        e.PDetBImp = s.PDetBImp;
        e.PDetCantAno = s.PDetCantAno;
        e.PDetMasDe = s.PDetMasDe;
        e.PDetPorExe = s.PDetPorExe;
        e.PDetSujeto = s.PDetSujeto;
        e.Xotorga = s.PDetOtorga;
        const stamp_tax::TaxResult r = stamp_tax::compute(e);
        if (r.overflow) {
            *refusal = stamp_tax::TaxOverflow;
            followers->clear();
            return false;
        }
        *followers << Follower { s, total, r.PDetBImp, r.PDetAlic, r.PDetImpCalc, r.PDetImpSel };
    }
    return true;
}

QString followQuestion(const QList<Follower> &followers)
{
    QString text = QStringLiteral("Cambia el Importe Total de las Partidas y con él las "
                                  "Operaciones que lo toman:");
    for (const Follower &f : followers)
        text += QStringLiteral("\nOperación %1: %2 %3 (era %4), Importe Sellado %5 (era %6)")
                    .arg(QString::number(f.before.code), stamp_tax::valuationCaption(f.before.code),
                        amount(f.PDetValFis), amount(f.before.PDetValFis), amount(f.PDetImpSel),
                        amount(f.before.PDetImpSel));
    return text + QStringLiteral("\nGraba las Partidas y las Operaciones?");
}

bool store(const Correction &correction)
{
    const DeedKey &deed = correction.deed;
    QString refusal;
    const auto st = inTransaction([&](db::Database &database) {
        record_access::WriteStatus s;
        if (link().mayChange && !link().mayChange(database, deed, &refusal, &s.error)) {
            if (!refusal.isEmpty())
                s.cancelled = true;
            return s;
        }
        Stored now;
        if (!read(database, deed, &now, &s.error))
            return s;
        if (now.parcels != correction.before.parcels || now.sets != correction.before.sets
            || now.standing != correction.before.standing) {
            refusal = ChangedMeanwhile;
            s.cancelled = true;
            return s;
        }
        if (!writeParcels(database, deed, now.parcels, correction.parcels, &s.error))
            return s;
        Currency total;
        for (const Parcel &p : correction.parcels)
            total += p.values.PPadImporte;
        // Recorded for a line that stands on them; for the operation entered when none does.
        const qint16 owner = now.standing.isEmpty() ? correction.OperaNro : now.ownerCode();
        if (!updateDeedHeaders(
                database, deed,
                [&](db::TableCursor &c) {
                    return c.setValue("PPadOperaNro", Variant::integer(owner))
                        && c.setValue("PPadTotal", total);
                },
                &s.error))
            return s;
        if (correction.followers.isEmpty())
            return s;
        if (!writeFollowers(database, deed, correction.followers, &s.error)
            || !deed_totals::refreshHeaderTotals(database, deed, &s.error))
            return s;
        if (link().recount && !link().recount(database, deed, &s.error) && !s.error)
            s.cancelled = true;
        return s;
    });
    if (!refusal.isEmpty())
        messages::info(refusal);
    return st.ok();
}

bool settleOwner(db::Database &database, const DeedKey &deed, db::DbError *error)
{
    Stored s;
    if (!read(database, deed, &s, error))
        return false;
    if (s.standing.isEmpty() || s.ownerCode() == s.PPadOperaNro)
        return true;
    return recordOwner(database, deed, s.ownerCode(), error);
}

bool lineDeleted(
    db::Database &database, const DeedKey &deed, qint16 code, bool stood, db::DbError *error)
{
    Stored s;
    if (!read(database, deed, &s, error))
        return false;
    if (!s.standing.isEmpty())
        return s.ownerCode() == s.PPadOperaNro || recordOwner(database, deed, s.ownerCode(), error);
    if (stood || (code > 0 && code == s.PPadOperaNro))
        return PELIMINAINMUE_MOD::removeOn(database, deed, error);
    return true;
}

void setDeclarationLink(DeclarationLink l)
{
    link() = std::move(l);
}

} // namespace deed_parcels
