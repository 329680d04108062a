// A deed's real-estate parcels are one set, the deed's. A stored operation line stands on them
// when the clerk took their total as its valuation (PDetPartidas 1) and it still carries the
// total the sets record, which is the sum of their lines. Here: which lines stand on them, who the
// set is recorded for, what a correction of the parcels does to the lines that stand on them, and
// the one transaction in which a correction, those lines and the deed's and declaration's totals
// change together.
#pragma once

#include "operations/code_gate.h"
#include "operations/parcel_set.h"

#include <functional>

namespace deed_parcels {

using operations::DeedKey;

// Reads the deed's parcels and the lines that stand on them inside the caller's transaction.
bool read(db::Database &database, const DeedKey &deed, Stored *stored, db::DbError *error);
// The same on the application's database; a failure is shown and gives false.
bool read(const DeedKey &deed, Stored &stored);

// The values a real-estate line takes from its parcels: their total becomes both its valuation
// and its base, as for a line entered on them; its tax follows from the code.
void takeTotal(operations::OperationEntry &e, Currency total);

// A stored line that stands on the parcels with what it becomes for another total: exactly what
// operation entry would store for it, its perceive answer included.
struct Follower
{
    StandingLine before;
    qint16 PDetTipo = 0;
    Currency PDetValFis;
    Currency PDetBImp;
    Currency PDetAlic;
    Currency PDetImpCalc;
    Currency PDetImpSel;
    // The perceive answer: the stored one while it still fits the new tax; none (not perceived)
    // for a line without tax.
    PerceiveAnswer answer;
    // The stored answer does not fit the new tax (never asked, or an amount paid below it): the
    // clerk answers the perceive question again before anything is stored.
    bool needsAnswer = false;

    // The perceive dialog's answer for the new tax (the number and year are the payment plan's
    // for reason 2).
    void answered(const QString &percibe, qint16 reason, qint32 number, qint16 year, Currency paid);
};

// The lines standing on the parcels whose valuation is not the total, each worked out for it by
// the tax function from the nomenclator in force on the deed date, as operation entry would. False
// with *refusal, and no followers, when a line cannot follow (no total left for it, its code no
// longer in the nomenclator, a tax beyond the range of money).
bool follow(const Stored &stored, Currency total, const Date &deedDate, QList<Follower> *followers,
    QString *refusal, const code_gate::Lookup &lookup = {});

// The panel's corrections: the parcels as they are to stand, as they stood when read, and the
// lines that follow them.
struct Correction
{
    DeedKey deed;
    Stored before;
    QList<Parcel> parcels;
    QList<Follower> followers;
};

enum class StoreResult { Stored, Refused, ChangedMeanwhile, Failed };

// Whether the deed's parcels may change (its declaration not replaced); *refusal says why not.
// Shows a failure to read; checked before the clerk is asked anything.
bool mayChange(const DeedKey &deed, QString *refusal);

// All in one transaction on the application's database: the parcel lines written as they are to
// stand (deleted, changed, added), the sets' code and total, the lines that follow, the deed's
// line count and total and its declaration's totals. Nothing is written when the declaration was
// replaced (refused, the reason shown) or the parcels or the lines on them changed since they
// were read (ChangedMeanwhile, shown by the caller); a failure is shown.
StoreResult store(const Correction &correction);

// For an operation line about to be stored as standing on the parcels, inside the line store's
// transaction: parcels it took and holds are written (refused when what was stored changed since
// they were read), else the stored parcels must still carry its valuation. False with
// *changedMeanwhile set when refused, with *error on a failure.
bool takenBy(db::Database &database, const DeedKey &deed, const Taken &taken, Currency valuation,
    qint16 code, bool *changedMeanwhile, db::DbError *error);

// After a line of the deed was deleted (inside the deletion's transaction): when lines still
// stand on the parcels, they stay, recorded for one of them; when the deleted line stood on them
// and was the last, or none stands and it was the last line of the code they were recorded for,
// they go with it.
bool lineDeleted(db::Database &database, const DeedKey &deed, qint16 code, bool marked,
    Currency valuation, db::DbError *error);

// The sets are recorded for a line that stands on them whenever one does (inside the caller's
// transaction).
bool settleOwner(db::Database &database, const DeedKey &deed, db::DbError *error);

// What the declaration of a deed adds to a correction of its parcels, set by the floor that keeps
// declarations: whether its deeds may still change (*refusal says why not) and its totals counted
// again, both inside the correction's transaction. Without it no correction is stored.
struct DeclarationLink
{
    std::function<bool(db::Database &, const DeedKey &, QString *refusal, db::DbError *)> mayChange;
    std::function<bool(db::Database &, const DeedKey &, db::DbError *)> recount;
};
void setDeclarationLink(DeclarationLink link);

inline const QString ChangedMeanwhile
    = QStringLiteral("Los datos fueron modificados por otro usuario");
inline const QString ShownAsStored
    = QStringLiteral("Se muestran las Partidas como están grabadas.");
// Told when what was read changed meanwhile and what is stored is shown in its place.
inline QString changedShownAsStored()
{
    return ChangedMeanwhile + QLatin1Char('\n') + ShownAsStored;
}

} // namespace deed_parcels
