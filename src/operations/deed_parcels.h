// A deed's real-estate parcels are one set, the deed's. A stored operation line stands on them
// when the clerk took their total as its valuation (PDetPartidas 1); every such line carries that
// total. Here: which lines stand on them, who the set is recorded for, what a correction of the
// parcels does to the lines that stand on them, and the one transaction in which a correction,
// those lines and the deed's and declaration's totals change together.
#pragma once

#include "operations/code_gate.h"
#include "operations/pgrabadatospadron_mod.h"

#include <functional>

namespace deed_parcels {

using operations::DeedKey;
using PGRABADATOSPADRON_MOD::ParcelLine;

// One parcel line of the deed with its set and line numbers.
struct Parcel
{
    qint16 PPadNro = 1;
    qint16 PPadLin = 0;
    ParcelLine values;

    bool operator==(const Parcel &) const = default;
};

// A stored operation line that stands on the parcels, with the values its tax is taken from.
struct StandingLine
{
    qint32 PDetNro = 0;
    qint16 code = 0;
    Currency PDetValFis;
    Currency PDetBImp;
    Currency PDetImpSel;
    Currency PDetPorExe;
    qint16 PDetCantAno = 0;
    qint16 PDetMasDe = 0;
    qint16 PDetSujeto = 0;
    qint16 PDetOtorga = 0;

    bool operator==(const StandingLine &) const = default;
};

// The deed's parcels as stored.
struct Stored
{
    QList<Parcel> parcels; // every line of every set, by set and line number
    QList<qint16> sets;
    qint16 PPadOperaNro = 0; // the code the sets are recorded for
    QList<StandingLine> standing; // by line number

    Currency total() const;
    // The code a line that stands on the parcels has: the recorded one when such a line has it.
    qint16 ownerCode() const;
};

// Reads the deed's parcels and the lines that stand on them inside the caller's transaction.
bool read(db::Database &database, const DeedKey &deed, Stored *stored, db::DbError *error);
// The same on the application's database; a failure is shown and gives false.
bool read(const DeedKey &deed, Stored &stored);

// What the parcels panel edits: the deed's parcel lines, nothing stored until the clerk stores
// them all at once.
class Draft
{
public:
    void reset(const Stored &stored);
    const QList<Parcel> &parcels() const { return m_parcels; }
    const QList<Parcel> &stored() const { return m_stored; }
    Currency total() const;
    bool changed() const { return m_parcels != m_stored; }
    const Parcel *find(qint16 set, qint16 line) const;

    // A new line goes to the deed's first set (1 when it has none), numbered after that set's
    // highest line; the new line is handed back.
    Parcel add(const ParcelLine &values);
    bool change(qint16 set, qint16 line, const ParcelLine &values);
    bool remove(qint16 set, qint16 line);

private:
    QList<Parcel> m_stored;
    QList<Parcel> m_parcels;
    QList<qint16> m_sets;
};

// A stored line that stands on the parcels with what it becomes for another total.
struct Follower
{
    StandingLine before;
    Currency PDetValFis;
    Currency PDetBImp;
    Currency PDetAlic;
    Currency PDetImpCalc;
    Currency PDetImpSel;
};

// The lines standing on the parcels whose valuation is not the total, each worked out for it by
// the tax function from the nomenclator in force on the deed date, as operation entry would. False
// with *refusal, and no followers, when a line cannot follow (no total left for it, its code no
// longer in the nomenclator, a tax beyond the range of money).
bool follow(const Stored &stored, Currency total, const Date &deedDate, QList<Follower> *followers,
    QString *refusal, const code_gate::Lookup &lookup = {});

// What the clerk is asked before a correction changes stored lines: each line with its
// valuation and tax as they are and as they become.
QString followQuestion(const QList<Follower> &followers);

// The panel's corrections: the parcels as they are to stand, as they stood when read, the lines
// that follow them, and the operation the panel was opened for (the sets are recorded for it
// when no stored line stands on them).
struct Correction
{
    DeedKey deed;
    Stored before;
    QList<Parcel> parcels;
    QList<Follower> followers;
    qint16 OperaNro = 0;
};

// All in one transaction on the application's database: the parcel lines written as they are to
// stand (deleted, changed, added), the sets' code and total, the lines that follow, the deed's
// line count and total and its declaration's totals. Refused, nothing written, when the
// declaration was replaced or the parcels or the lines on them changed since they were read. A
// failure or refusal is shown; true when stored.
bool store(const Correction &correction);

// After a line of the deed was deleted (inside the deletion's transaction): when lines still
// stand on the parcels, they stay, recorded for one of them; when the deleted line was the last
// that stood on them, or the one they were recorded for while none stands on them, they go with
// it.
bool lineDeleted(
    db::Database &database, const DeedKey &deed, qint16 code, bool stood, db::DbError *error);

// The sets are recorded for a line that stands on them whenever one does (inside the caller's
// transaction).
bool settleOwner(db::Database &database, const DeedKey &deed, db::DbError *error);

// What the declaration of a deed adds to a correction of its parcels, set by the floor that keeps
// declarations: whether its deeds may still change (*refusal says why not) and its totals counted
// again, both inside the correction's transaction.
struct DeclarationLink
{
    std::function<bool(db::Database &, const DeedKey &, QString *refusal, db::DbError *)> mayChange;
    std::function<bool(db::Database &, const DeedKey &, db::DbError *)> recount;
};
void setDeclarationLink(DeclarationLink link);

inline const QString ChangedMeanwhile
    = QStringLiteral("Los datos fueron modificados por otro usuario");

} // namespace deed_parcels
