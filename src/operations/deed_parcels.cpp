/*
 * Reads, checks and rewrites a deed's parcel sets and lines together with the operation lines that
 * stand on them. read walks the header, parcel line and operation line tables and keeps the marked
 * operation lines whose valuation equals the recorded parcel total. follow works out what each
 * such line becomes under a new total, through the nomenclator and stamp_tax. store then, in one
 * transaction, asks the declaration link, rereads and compares, and writes parcels, owner record,
 * followers and header totals. A link set through setDeclarationLink supplies the mayChange and
 * recount checks, and changes fail while it is unset.
 */
#include "operations/deed_parcels.h"

#include "operations/deed_totals.h"
#include "operations/parcel_rows.h"
#include "operations/parcel_texts.h"
#include "operations/peliminainmue_mod.h"
#include "operations/peliminalineainmue_mod.h"
#include "operations/perceive_answer.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/stamp_tax.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include <algorithm>

namespace deed_parcels {

namespace {

using namespace parcel_rows;

const QString LineTable = QStringLiteral("PERDETA");
const QString Unlinked = QStringLiteral(
    "No se puede comprobar la Declaración Jurada de la escritura: las Partidas no se graban.");

// Created on first use and empty until setDeclarationLink fills it; every function here shares it.
DeclarationLink &link()
{
    static DeclarationLink l;
    return l;
}

// Why a walk stopped short of its end, if it did.
bool walked(const db::TableCursor &c, db::DbError *error)
{
    // A read error wins over the cursor's last error. Either one fails the walk and is copied out;
    // success leaves *error untouched.
    const db::DbError e = c.readError() ? c.readError() : c.lastError();
    if (e)
        *error = e;
    return !e;
}

// The perceive answer's fields, as one list for reading and writing them.
const record_access::Column<PerceiveAnswer> AnswerFields[] = {
    { "PDetPercibe", &PerceiveAnswer::PDetPercibe },
    { "PDetNoPerc", &PerceiveAnswer::PDetNoPerc },
    { "PDetLiqNro", &PerceiveAnswer::PDetLiqNro },
    { "PDetLiqAno", &PerceiveAnswer::PDetLiqAno },
    { "PDetPlanNro", &PerceiveAnswer::PDetPlanNro },
    { "PDetPlanAno", &PerceiveAnswer::PDetPlanAno },
    { "PDetImpDeu", &PerceiveAnswer::PDetImpDeu },
};

// The answer fields go through AnswerFields, the same list writeFollowers writes with, so reading
// and writing cover the same columns.
StandingLine markedLine(const db::TableCursor &c)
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
    record_access::readColumns(c, s.answer, AnswerFields);
    return s;
}

db::DbError changedMeanwhile()
{
    // Used when a write finds no row or a store numbers a line other than expected; the text tells
    // the clerk the data changed.
    return { db::ErrNoCurrentRecord, ChangedMeanwhile };
}

// The parcel lines as they are to stand, gone, changed or added against what was read, through
// the parcel stores; a new line gets the number the clerk saw.
bool writeParcels(db::Database &database, const DeedKey &deed, const QList<Parcel> &before,
    const QList<Parcel> &after, db::DbError *error)
{
    // A failed status with no error of its own counts as the row having changed meanwhile.
    const auto failed = [error](const record_access::WriteStatus &st) {
        if (st.ok())
            return false;
        *error = st.error ? st.error : changedMeanwhile();
        return true;
    };
    // Removals come first: each line of before whose set and line numbers are missing from after
    // is deleted.
    for (const Parcel &old : before) {
        const bool kept = std::any_of(
            after.begin(), after.end(), [&](const Parcel &p) { return sameKey(p, old); });
        if (!kept
            && failed(PELIMINALINEAINMUE_MOD::removeOn(database, deed, old.PPadNro, old.PPadLin)))
            return false;
    }
    for (const Parcel &p : after) {
        const auto was = std::find_if(
            before.begin(), before.end(), [&](const Parcel &old) { return sameKey(old, p); });
        // A line equal in key and values is skipped, so an unchanged correction writes no parcel
        // line.
        if (was != before.end() && was->values == p.values)
            continue;
        // A stored line is changed as the line it is, whatever its number (older files hold
        // lines numbered 0); a new one is numbered by the store.
        if (was != before.end()) {
            if (failed(PGRABADATOSPADRON_MOD::changeOn(
                    database, deed, p.PPadNro, p.values, p.PPadLin)))
                return false;
            continue;
        }
        qint16 set = p.PPadNro;
        qint16 line = 0;
        if (failed(PGRABADATOSPADRON_MOD::storeOn(database, deed, set, p.values, line)))
            return false;
        if (set != p.PPadNro || line != p.PPadLin) {
            *error = changedMeanwhile();
            return false;
        }
    }
    return true;
}

// A follower is written with what operation entry would store for it.
bool writeFollowers(db::Database &database, const DeedKey &deed, const QList<Follower> &followers,
    db::DbError *error)
{
    // Each follower is found by its operation line number followed by the deed's six key values,
    // in that order, on IPERDETA.
    db::TableCursor lines(database, LineTable, QStringLiteral("IPERDETA"));
    if (!lines.open(error))
        return false;
    for (const Follower &f : followers) {
        const auto st = record_access::updateRow(lines,
            QList<Variant> { Variant::longValue(f.before.PDetNro) } + deed.indexValues(),
            [&f](db::TableCursor &c) {
                // The first setValue that fails ends the chain, and the update then reports
                // failure.
                return c.setValue("PDetTipo", Variant::integer(f.PDetTipo))
                    && c.setValue("PDetValFis", f.PDetValFis) && c.setValue("PDetBImp", f.PDetBImp)
                    && c.setValue("PDetAlic", f.PDetAlic)
                    && c.setValue("PDetImpCalc", f.PDetImpCalc)
                    && c.setValue("PDetImpSel", f.PDetImpSel)
                    && record_access::writeColumns(c, f.answer, AnswerFields);
            });
        if (!st.ok()) {
            *error = st.error ? st.error : changedMeanwhile();
            return false;
        }
    }
    return true;
}

bool fits(const PerceiveAnswer &a, Currency tax)
{
    // Whether an answer still holds for this tax is decided by perceive_answer::fits.
    return perceive_answer::fits(a.PDetPercibe, a.PDetNoPerc, a.PDetImpDeu, tax);
}

// The tax of a stored line that never had one was not asked about.
bool wasAsked(const StandingLine &s)
{
    // So follow asks again about such a line even when its stored answer fits.
    return s.PDetImpSel > Currency();
}

} // namespace

Currency totalOf(const QList<Parcel> &parcels)
{
    // An empty list gives the default Currency.
    Currency sum;
    for (const Parcel &p : parcels)
        sum += p.values.PPadImporte;
    return sum;
}

bool sameKey(const Parcel &a, const Parcel &b)
{
    return a.PPadNro == b.PPadNro && a.PPadLin == b.PPadLin;
}

bool Stored::recordsTotal() const
{
    // No parcel or no header means nothing is recorded; otherwise every header total must equal
    // total(), and a single differing header makes the records not count.
    if (parcels.isEmpty() || sets.isEmpty())
        return false;
    const Currency sum = total();
    return std::all_of(
        setTotals.begin(), setTotals.end(), [sum](const Currency &t) { return t == sum; });
}

bool Stored::carries(Currency valuation) const
{
    // A valuation of 0 or less never carries the parcels, whatever is recorded.
    return valuation > Currency() && recordsTotal() && valuation == total();
}

qint16 Stored::ownerCode() const
{
    // The header's code wins if any standing line has it; otherwise the first standing line's
    // code, which is the lowest numbered because read sorts them; with none standing, the header's
    // code.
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
    // On any failed open or walk, false comes back with stored only partly filled.
    if (!sets.open(error))
        return false;
    for (; !sets.eof(); sets.moveNext()) {
        if (!deed.matches(sets))
            continue;
        // sets and setTotals grow in step, so setTotals.first() belongs to the first matching
        // header, and PPadOperaNro comes from the first header with a nonzero code.
        stored->sets << qint16(sets.number("PPadNro"));
        stored->setTotals << sets.currency("PPadTotal");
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
    // Operation lines are sought by the deed key on IPERDETA1; only numbered lines with
    // PDetPartidas 1 are marked.
    record_access::forEachMatching(opLines, deed.indexValues(), [&](db::TableCursor &c) {
        if (c.number("PDetNro") > 0 && c.number("PDetPartidas") == 1)
            stored->marked << markedLine(c);
        return true;
    });
    if (!walked(opLines, error))
        return false;
    // Sorted by line number so that standing and ownerCode see the lowest number first.
    std::sort(stored->marked.begin(), stored->marked.end(),
        [](const StandingLine &a, const StandingLine &b) { return a.PDetNro < b.PDetNro; });
    // e.g. with total() 500, marked lines valued 500 and 300 leave only the first standing.
    for (const StandingLine &s : std::as_const(stored->marked))
        if (stored->carries(s.PDetValFis))
            stored->standing << s;
    return true;
}

bool read(const DeedKey &deed, Stored &stored)
{
    // The error starts as closed so that a missing database is shown; with a database it is
    // cleared, and the locks are freed after the read whether or not it succeeded.
    db::DbError error = db::closedError();
    bool ok = false;
    if (db::Database *database = AppDb()) {
        error.clear();
        ok = read(*database, deed, &stored, &error);
        database->freeLocks();
    }
    operations::showStoreError(error);
    return ok;
}

void takeTotal(operations::OperationEntry &e, Currency total)
{
    // Valuation and taxable base both take the new total.
    e.PDetValFis = total;
    e.PDetBImp = total;
}

void Follower::answered(
    const QString &percibe, qint16 reason, qint32 number, qint16 year, Currency paid)
{
    answer = perceive_answer::stored(percibe, reason, number, year, paid);
    needsAnswer = false;
}

bool follow(const Stored &stored, Currency total, const Date &deedDate, QList<Follower> *followers,
    QString *refusal, const code_gate::Lookup &lookup)
{
    // Cleared on entry and again on each refusal, so a false return never leaves a partial list.
    followers->clear();
    QList<StandingLine> changing;
    // Only standing lines whose valuation differs from the new total must follow; when none
    // differ, true comes back with no followers.
    for (const StandingLine &s : stored.standing)
        if (s.PDetValFis != total)
            changing << s;
    if (changing.isEmpty())
        return true;
    // A total of 0 or less leaves nothing for a changed line to stand on.
    if (total <= Currency()) {
        *refusal = noTotalLeft(changing);
        return false;
    }
    for (const StandingLine &s : changing) {
        PTRAENOMENCLA_MOD::OperaValues values;
        // When the caller passes no lookup, PTRAENOMENCLA_MOD::Execute answers.
        const bool found
            = lookup ? lookup(s.code, values) : PTRAENOMENCLA_MOD::Execute(s.code, values);
        if (!found) {
            *refusal = notInNomenclator(s.code);
            followers->clear();
            return false;
        }
        // The line as operation entry holds it, taking the new total.
        operations::OperationEntry e;
        e.PCabFecha = deedDate;
        e.OperaNro = s.code;
        e.acceptedCode = s.code;
        e.shownCode = s.code;
        code_gate::takeNomenclatorValues(e, values);
        takeTotal(e, total);
        e.PDetCantAno = s.PDetCantAno;
        e.PDetMasDe = s.PDetMasDe;
        e.PDetPorExe = s.PDetPorExe;
        e.PDetSujeto = s.PDetSujeto;
        e.Xotorga = s.PDetOtorga;
        // A line stored before its grantors were kept follows with the count its tax shows, as
        // the printouts count them, and only when that count gives its tax back.
        const bool derived = code_gate::asksGrantors(s.code) && s.PDetOtorga <= 0;
        // The derived count is clamped to 0..INT16_MAX before narrowing, so a huge count cannot
        // wrap negative.
        if (derived)
            e.Xotorga = qint16(std::clamp<qint64>(
                stamp_tax::grantorCount(s.PDetOtorga, s.PDetImpSel, qint16(deedDate.year())), 0,
                INT16_MAX));
        const stamp_tax::TaxResult r = stamp_tax::compute(e);
        if (r.overflow) {
            *refusal = stamp_tax::TaxOverflow;
            followers->clear();
            return false;
        }
        // A derived count is accepted only when it is positive and recomputing gives back the
        // stored sealed amount exactly; otherwise the clerk must correct the operation first.
        if (derived && (e.Xotorga <= 0 || r.PDetImpSel != s.PDetImpSel)) {
            *refusal = QStringLiteral("La Operación %1 fue grabada sin la Cantidad de Otorgantes, "
                                      "que no se puede deducir de su Importe Sellado: corrija la "
                                      "Operación antes de cambiar las Partidas.")
                           .arg(s.code);
            followers->clear();
            return false;
        }
        Follower f;
        f.before = s;
        f.PDetTipo = e.OperaTipo;
        f.PDetValFis = total;
        f.PDetBImp = r.PDetBImp;
        f.PDetAlic = r.PDetAlic;
        f.PDetImpCalc = r.PDetImpCalc;
        f.PDetImpSel = r.PDetImpSel;
        if (r.PDetImpSel <= Currency()) {
            // No tax: not perceived, nothing asked, as operation entry stores it.
            f.answer = perceive_answer::untaxed();
        } else {
            f.answer = s.answer;
            // A taxed line keeps its old answer, but is asked again when it was never asked or the
            // old answer does not fit the new tax.
            f.needsAnswer = !wasAsked(s) || !fits(s.answer, r.PDetImpSel);
        }
        *followers << f;
    }
    return true;
}

bool mayChange(const DeedKey &deed, QString *refusal)
{
    // Every failure to decide is shown as an error: no link, no database, or a link that said no
    // without giving a refusal or an error.
    db::DbError error = db::closedError();
    bool may = false;
    if (!link().mayChange) {
        error = { db::ErrGeneral, Unlinked };
    } else if (db::Database *database = AppDb()) {
        error.clear();
        may = link().mayChange(*database, deed, refusal, &error);
        database->freeLocks();
    }
    if (!may && refusal->isEmpty() && !error)
        error = { db::ErrGeneral, Unlinked };
    operations::showStoreError(error);
    return may;
}

StoreResult store(const Correction &correction)
{
    const DeedKey &deed = correction.deed;
    QString refusal;
    bool changed = false;
    // Each early return hands back its status; a refusal or a change found meanwhile sets
    // cancelled instead of an error.
    const auto st = inTransaction([&](db::Database &database) {
        record_access::WriteStatus s;
        // What guards stored history fails closed.
        if (!link().mayChange || !link().recount) {
            s.error = { db::ErrGeneral, Unlinked };
            return s;
        }
        // A refusal text cancels; a plain no with no error becomes the Unlinked error.
        if (!link().mayChange(database, deed, &refusal, &s.error)) {
            if (!refusal.isEmpty())
                s.cancelled = true;
            else if (!s.error)
                s.error = { db::ErrGeneral, Unlinked };
            return s;
        }
        // Followers are checked before anything is read or written: one still needing an answer,
        // or whose answer no longer fits its tax, cancels the whole store.
        for (const Follower &f : correction.followers) {
            if (f.needsAnswer || !fits(f.answer, f.PDetImpSel)) {
                refusal = answerAgain(f);
                s.cancelled = true;
                return s;
            }
        }
        Stored now;
        if (!read(database, deed, &now, &s.error))
            return s;
        // The stored state is read again inside the transaction and compared whole with what the
        // clerk began from; any difference cancels.
        if (now != correction.before) {
            changed = true;
            s.cancelled = true;
            return s;
        }
        // Writes run in order: parcels, then the owner record with the new total, then, only when
        // lines follow, their rows, the header totals and the link's recount.
        if (!writeParcels(database, deed, now.parcels, correction.parcels, &s.error))
            return s;
        // Recorded for a line that stands on them: a correction is made only when one does.
        if (!PGRABAINMUE_MOD::recordOn(
                database, deed, now.ownerCode(), totalOf(correction.parcels), &s.error))
            return s;
        if (correction.followers.isEmpty())
            return s;
        if (!writeFollowers(database, deed, correction.followers, &s.error)
            || !deed_totals::refreshHeaderTotals(database, deed, &s.error))
            return s;
        // A recount that says false with no error still fails the store.
        if (!link().recount(database, deed, &s.error) && !s.error)
            s.error = { db::ErrGeneral, Unlinked };
        return s;
    });
    // A refusal comes first and is shown to the user, a change meanwhile next, and otherwise the
    // transaction status decides.
    if (!refusal.isEmpty()) {
        messages::info(refusal);
        return StoreResult::Refused;
    }
    if (changed)
        return StoreResult::ChangedMeanwhile;
    return st.ok() ? StoreResult::Stored : StoreResult::Failed;
}

bool takenBy(db::Database &database, const DeedKey &deed, const Taken &taken, Currency valuation,
    qint16 code, bool *changedMeanwhile, db::DbError *error)
{
    Stored now;
    if (!read(database, deed, &now, error))
        return false;
    *changedMeanwhile = !taken.fits(now, valuation);
    if (*changedMeanwhile || !taken.held)
        return !*changedMeanwhile;
    // When no line stands yet, the record is made under the passed code; otherwise under
    // ownerCode.
    return writeParcels(database, deed, now.parcels, taken.parcels, error)
        && PGRABAINMUE_MOD::recordOn(
            database, deed, now.standing.isEmpty() ? code : now.ownerCode(), taken.total(), error);
}

bool settleOwner(db::Database &database, const DeedKey &deed, db::DbError *error)
{
    Stored s;
    if (!read(database, deed, &s, error))
        return false;
    // Nothing to do when no line stands or the header already has the owner's code; otherwise the
    // record is rewritten with that code and the first header's total.
    if (s.standing.isEmpty() || s.ownerCode() == s.PPadOperaNro)
        return true;
    return PGRABAINMUE_MOD::recordOn(database, deed, s.ownerCode(), s.setTotals.first(), error);
}

bool lineDeleted(db::Database &database, const DeedKey &deed, qint16 code, bool marked,
    Currency valuation, db::DbError *error)
{
    Stored s;
    if (!read(database, deed, &s, error))
        return false;
    // While other lines still stand, at most the owner code moves.
    if (!s.standing.isEmpty())
        return s.ownerCode() == s.PPadOperaNro
            || PGRABAINMUE_MOD::recordOn(database, deed, s.ownerCode(), s.setTotals.first(), error);
    // A deleted line that was marked and carried the total stood on the parcels, so they go with
    // it.
    const bool stood = marked && s.carries(valuation);
    if (stood)
        return PELIMINAINMUE_MOD::removeOn(database, deed, error);
    // Otherwise the records stay unless the line's code is the header's, and then only while
    // another numbered line with that code remains.
    if (code <= 0 || code != s.PPadOperaNro)
        return true;
    // Recorded for the code: they go with its last line.
    db::TableCursor lines(database, LineTable, QStringLiteral("IPERDETA1"), true);
    if (!lines.open(error))
        return false;
    bool another = false;
    // The walk stops at the first numbered line left with the code.
    record_access::forEachMatching(lines, deed.indexValues(), [&](db::TableCursor &c) {
        another = c.number("PDetNro") > 0 && c.number("PDetOperaNro") == code;
        return !another;
    });
    if (!walked(lines, error))
        return false;
    return another || PELIMINAINMUE_MOD::removeOn(database, deed, error);
}

void setDeclarationLink(DeclarationLink l)
{
    // Replaces the link for every later call in this file.
    link() = std::move(l);
}

} // namespace deed_parcels
