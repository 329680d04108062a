// The parcels panel's edit model: the deed's parcel lines as the clerk corrects them, new lines
// numbered as the store will number them.
#pragma once

#include "operations/parcel_set.h"

namespace deed_parcels {

// What the parcels panel edits: the deed's parcel lines, nothing stored until the clerk stores
// them all at once.
class Draft
{
public:
    // The lines as stored, or as an operation being entered took them (shown again unchanged).
    void reset(const Stored &stored);
    void reset(const Stored &stored, const QList<Parcel> &taken);
    const QList<Parcel> &parcels() const { return m_parcels; }
    Currency total() const { return totalOf(m_parcels); }
    // Corrected since the panel listed them.
    bool changed() const { return m_parcels != m_listed; }
    const Parcel *find(qint16 set, qint16 line) const;

    // A new line goes to the deed's first set (1 when it has none), numbered after that set's
    // highest line; the new line is handed back.
    Parcel add(const ParcelLine &values);
    bool change(qint16 set, qint16 line, const ParcelLine &values);
    bool remove(qint16 set, qint16 line);

private:
    void renumber();

    QList<Parcel> m_listed;
    QList<Parcel> m_parcels;
    QList<bool> m_fresh; // as m_parcels: not stored yet
    QList<qint16> m_sets;
};

} // namespace deed_parcels
