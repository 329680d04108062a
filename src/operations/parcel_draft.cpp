#include "operations/parcel_draft.h"

#include <algorithm>
#include <numeric>

namespace deed_parcels {

void Draft::reset(const Stored &stored)
{
    reset(stored, stored.parcels);
}

void Draft::reset(const Stored &stored, const QList<Parcel> &taken)
{
    m_parcels = taken;
    m_listed = taken;
    m_fresh.clear();
    for (const Parcel &p : taken)
        m_fresh << std::none_of(stored.parcels.begin(), stored.parcels.end(),
            [&p](const Parcel &s) { return sameKey(s, p); });
    m_sets = stored.sets;
    for (const Parcel &p : taken)
        if (!m_sets.contains(p.PPadNro))
            m_sets << p.PPadNro;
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
    m_parcels << p;
    m_fresh << true;
    renumber();
    return *std::find_if(m_parcels.crbegin(), m_parcels.crend(),
        [&p](const Parcel &q) { return q.PPadNro == p.PPadNro; });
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
    for (qsizetype i = 0; i < m_parcels.size(); ++i) {
        if (m_parcels[i].PPadNro == set && m_parcels[i].PPadLin == line) {
            m_parcels.removeAt(i);
            m_fresh.removeAt(i);
            renumber();
            return true;
        }
    }
    return false;
}

void Draft::renumber()
{
    // A line not yet stored is numbered after the highest stored line of its set that stays, as
    // the store numbers it: the number shown is the number stored.
    for (qsizetype i = 0; i < m_parcels.size(); ++i) {
        if (!m_fresh[i])
            continue;
        qint16 highest = 0;
        for (qsizetype j = 0; j < m_parcels.size(); ++j)
            if ((!m_fresh[j] || j < i) && m_parcels[j].PPadNro == m_parcels[i].PPadNro)
                highest = std::max(highest, m_parcels[j].PPadLin);
        m_parcels[i].PPadLin = qint16(highest + 1);
    }
    // In set and line order, as the stored lines are listed.
    QList<qsizetype> order(m_parcels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
        return std::pair(m_parcels[a].PPadNro, m_parcels[a].PPadLin)
            < std::pair(m_parcels[b].PPadNro, m_parcels[b].PPadLin);
    });
    QList<Parcel> parcels;
    QList<bool> fresh;
    for (qsizetype i : order) {
        parcels << m_parcels[i];
        fresh << m_fresh[i];
    }
    m_parcels = parcels;
    m_fresh = fresh;
}

} // namespace deed_parcels
