#include "pvenfinal_mod.h"

#include "agents/agents_support.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"

namespace PVENFINAL_MOD {

namespace {

Date nextDay(const Date &d, int days = 1)
{
    return Date(d.dayNumber() + days);
}

// Saturday goes on to Monday, Sunday to Monday.
Date pastWeekend(const Date &d)
{
    switch (d.toQDate().dayOfWeek()) {
    case Qt::Saturday:
        return nextDay(d, 2);
    case Qt::Sunday:
        return nextDay(d);
    default:
        return d;
    }
}

// Answers "is this a non-working date" for dates that only move forward: one seek finds the
// next stored date, which stays the answer until the date passes it.
class NonWorkingDays
{
public:
    explicit NonWorkingDays(db::TableCursor &cursor)
        : m_cursor(cursor)
    { }

    bool contains(const Date &d)
    {
        if (!m_known || (m_hasNext && m_next < d)) {
            m_cursor.seek(db::TableCursor::Seek::GreaterOrEqual, { Variant(d) });
            m_known = true;
            m_hasNext = !m_cursor.eof();
            m_next = m_hasNext ? m_cursor.date("FeriadoFecha") : EmptyDate;
        }
        return m_hasNext && m_next == d;
    }

private:
    db::TableCursor &m_cursor;
    bool m_known = false;
    bool m_hasNext = false; // a stored date lies at or after the last one sought
    Date m_next;
};

} // namespace

bool Execute(const Date &start, const qint32 &days, Date &result)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::TableCursor cursor(*dbase, QStringLiteral("FERIADO"), QStringLiteral("IFERIADO"), true);
    db::DbError error;
    if (!cursor.open(&error)) {
        agents_support::showDbError(error);
        return false;
    }
    NonWorkingDays nonWorking(cursor);
    Date d = start;
    for (qint32 k = 1; k <= days; ++k) {
        d = pastWeekend(nextDay(d));
        // A run of non-working dates is passed whole, however long it is.
        while (nonWorking.contains(d))
            d = pastWeekend(nextDay(d));
    }
    const db::DbError readError = cursor.lastError();
    cursor.close();
    dbase->freeLocks();
    if (readError) {
        agents_support::showDbError(readError);
        return false;
    }
    result = d;
    return true;
}

} // namespace PVENFINAL_MOD
