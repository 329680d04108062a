// A deed's real-estate parcels as read from the database, and the parcels an operation being
// entered has taken and not yet stored: what the parcels panel, operation entry and the line
// store hand one another.
#pragma once

#include "operations/perceive_answer.h"
#include "operations/pgrabadatospadron_mod.h"

namespace deed_parcels {

using PGRABADATOSPADRON_MOD::ParcelLine;

// One parcel line of the deed with its set and line numbers.
struct Parcel
{
    qint16 PPadNro = 1;
    qint16 PPadLin = 0;
    ParcelLine values;

    bool operator==(const Parcel &) const = default;
};

Currency totalOf(const QList<Parcel> &parcels);
// The same set and line numbers: the same line, whatever its values.
bool sameKey(const Parcel &a, const Parcel &b);

using PerceiveAnswer = perceive_answer::StoredAnswer;

// A stored operation line marked as taking the parcels' total, with the values its tax and its
// perceive answer are taken from.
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
    PerceiveAnswer answer;

    bool operator==(const StandingLine &) const = default;
};

// The deed's parcels as stored. A line stands on them when it carries the mark, its valuation
// is the total every set records, and that total is the sum of the lines: the one meaning every
// store keeps.
struct Stored
{
    QList<Parcel> parcels; // every line of every set, by set and line number
    QList<qint16> sets;
    QList<Currency> setTotals; // PPadTotal of each set, as sets
    qint16 PPadOperaNro = 0; // the code the sets are recorded for
    QList<StandingLine> marked; // lines carrying the mark, by line number
    QList<StandingLine> standing; // those of them that stand on the parcels

    Currency total() const { return totalOf(parcels); }
    // Every set records the sum of the lines, and there are lines.
    bool recordsTotal() const;
    // A line of this valuation would stand on them.
    bool carries(Currency valuation) const;
    // The code a line that stands on the parcels has: the recorded one when such a line has it.
    qint16 ownerCode() const;

    bool operator==(const Stored &) const = default;
};

// Parcels the parcels panel handed back to the operation being entered: nothing stored stood on
// them, so they are stored with that operation's line, and only if it stands on them. before is
// what was stored when they were read; the line store refuses them when that changed meanwhile.
struct Taken
{
    bool held = false;
    Stored before;
    QList<Parcel> parcels;

    Currency total() const { return totalOf(parcels); }
    // Whether a line of this valuation may stand on the parcels as stored now: parcels held
    // only while what they were read from is unchanged and they make the valuation, else the
    // stored ones must still carry it.
    bool fits(const Stored &now, Currency valuation) const
    {
        if (!held)
            return now.carries(valuation);
        return now == before && total() == valuation && !parcels.isEmpty();
    }
};

} // namespace deed_parcels
