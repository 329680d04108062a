/*
 * Tests the working-day arithmetic and the deadline calculation. PVENFINAL_MOD::Execute steps a
 * start date forward by a number of working days, skipping weekends and every date stored in
 * FERIADO. PCALCULAVENC_MOD::Execute counts 15 or 45 of those days from an instrument date,
 * according to a flag, and gives the calendar days by which an operation date passes that
 * deadline. Each test builds its own TestDatabase, and ScriptedMessages records any messages shown
 * so that a test can expect none or exactly one.
 */
#include "reference/pcalculavenc_mod.h"
#include "reference/pvenfinal_mod.h"
#include "reference_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace reference_test;

TEST(WorkingDays, StepsPastWeekendsAndEveryNonWorkingDateOfARun)
{
    struct Case
    {
        const char *what;
        Date start;
        qint32 days;
        QList<Date> nonWorking;
        Date expected;
    };
    // 2017-01-06 is a Friday: fifteen working days reach 27 January, and the two dates inside that
    // span push the result two working days on, to Tuesday the 31st. A zero or negative count
    // returns the start unchanged, even when the start is a weekend or non-working day.
    const Case cases[] = {
        { "Friday plus one is Monday", day(2017, 1, 6), 1, {}, day(2017, 1, 9) },
        { "a non-working Monday", day(2017, 1, 6), 1, { day(2017, 1, 9) }, day(2017, 1, 10) },
        { "three in a row are passed", day(2017, 1, 6), 1,
            { day(2017, 1, 9), day(2017, 1, 10), day(2017, 1, 11) }, day(2017, 1, 12) },
        { "a fourth in a row is passed too", day(2017, 1, 6), 1,
            { day(2017, 1, 9), day(2017, 1, 10), day(2017, 1, 11), day(2017, 1, 12) },
            day(2017, 1, 13) },
        { "a whole week and the next Monday", day(2017, 1, 6), 1,
            { day(2017, 1, 9), day(2017, 1, 10), day(2017, 1, 11), day(2017, 1, 12),
                day(2017, 1, 13), day(2017, 1, 16) },
            day(2017, 1, 17) },
        { "four in a row across a weekend", day(2017, 1, 11), 1,
            { day(2017, 1, 12), day(2017, 1, 13), day(2017, 1, 16), day(2017, 1, 17) },
            day(2017, 1, 18) },
        { "a long run on the last step", day(2017, 1, 5), 3,
            { day(2017, 1, 10), day(2017, 1, 11), day(2017, 1, 12), day(2017, 1, 13),
                day(2017, 1, 16), day(2017, 1, 17), day(2017, 1, 18) },
            day(2017, 1, 19) },
        { "a non-working Friday goes on past the weekend", day(2017, 1, 12), 1,
            { day(2017, 1, 13) }, day(2017, 1, 16) },
        { "weekends between non-working dates are not counted", day(2017, 1, 12), 1,
            { day(2017, 1, 13), day(2017, 1, 16) }, day(2017, 1, 17) },
        { "a start on a Saturday, no days", day(2017, 1, 7), 0, {}, day(2017, 1, 7) },
        { "a start on a non-working date, no days", day(2017, 1, 9), 0, { day(2017, 1, 9) },
            day(2017, 1, 9) },
        { "negative days", day(2017, 1, 6), -3, {}, day(2017, 1, 6) },
        { "a start on a Saturday, one day", day(2017, 1, 7), 1, {}, day(2017, 1, 9) },
        { "fifteen days", day(2017, 1, 6), 15, {}, day(2017, 1, 27) },
        { "fifteen days, two non-working dates apart", day(2017, 1, 6), 15,
            { day(2016, 12, 30), day(2017, 1, 10), day(2017, 1, 20), day(2017, 6, 20) },
            day(2017, 1, 31) },
        { "forty-five days over a month end", day(2017, 1, 6), 45, {}, day(2017, 3, 10) },
    };
    TestDatabase tdb;
    for (const Case &c : cases) {
        // Emptying FERIADO before each case keeps one case's non-working dates out of the next.
        ASSERT_TRUE(tdb.db().execute("DELETE FROM FERIADO"));
        for (const Date &d : c.nonWorking)
            addNonWorkingDay(d);
        Date result = EmptyDate;
        EXPECT_TRUE(PVENFINAL_MOD::Execute(c.start, c.days, result)) << c.what;
        EXPECT_EQ(result.toIso(), c.expected.toIso()) << c.what;
    }
}

TEST(InstrumentDeadline, ProvincialFlagChoosesFifteenOrFortyFiveWorkingDays)
{
    struct Case
    {
        QString flag;
        Date deadline;
    };
    // Only an upper-case S selects fifteen days, and trailing spaces are ignored while a leading
    // one is not. So "S " gives 27 January, while " S", "s" and "" give the 45-day date of 10
    // March.
    const Case cases[] = {
        { "S", day(2017, 1, 27) },
        { "S ", day(2017, 1, 27) },
        { "N", day(2017, 3, 10) },
        { " S", day(2017, 3, 10) },
        { "s", day(2017, 3, 10) },
        { "", day(2017, 3, 10) },
    };
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (const Case &c : cases) {
        Date deadline = EmptyDate;
        qint32 late = -1;
        EXPECT_TRUE(
            PCALCULAVENC_MOD::Execute(day(2017, 1, 6), day(2017, 1, 6), c.flag, deadline, late));
        EXPECT_EQ(deadline.toIso(), c.deadline.toIso()) << '"' << c.flag.toStdString() << '"';
        // The operation date equals the instrument date, so it is not late.
        EXPECT_EQ(late, 0);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// The year-end holidays: runs of up to six non-working dates with weekends between them.
TEST(InstrumentDeadline, LongHolidayRunsAreSkippedWholeAndTheDaysLateFollow)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (const Date &d : { day(2026, 12, 16), day(2026, 12, 17), day(2026, 12, 18),
             day(2026, 12, 21), day(2026, 12, 24), day(2026, 12, 25), day(2026, 12, 31),
             day(2027, 1, 1), day(2027, 1, 4), day(2027, 1, 5), day(2027, 1, 6), day(2027, 1, 7) })
        addNonWorkingDay(d);
    struct Case
    {
        Date instrument;
        QString flag;
        Date operation;
        Date deadline;
        qint32 late;
    };
    // Days late are calendar days: a deadline of 21 January with an operation on the 25th is 4
    // late, and 4 March against 11 March is 7.
    const Case cases[] = {
        // The first working day after the 15th is the 22nd; the 15th is 21 January.
        { day(2026, 12, 15), "S", day(2027, 1, 25), day(2027, 1, 21), 4 },
        { day(2026, 12, 15), "S", day(2027, 1, 21), day(2027, 1, 21), 0 },
        { day(2026, 12, 15), "N", day(2027, 3, 11), day(2027, 3, 4), 7 },
        // An instrument dated in a run counts from the day after it.
        { day(2026, 12, 17), "S", day(2027, 1, 20), day(2027, 1, 21), 0 },
        // The last step meets the run of 31 December to 7 January.
        { day(2026, 12, 2), "S", day(2027, 1, 11), day(2027, 1, 8), 3 },
        // After the holidays only weekends count.
        { day(2027, 1, 8), "S", day(2027, 1, 29), day(2027, 1, 29), 0 },
    };
    for (const Case &c : cases) {
        Date deadline = EmptyDate;
        qint32 late = -1;
        EXPECT_TRUE(PCALCULAVENC_MOD::Execute(c.instrument, c.operation, c.flag, deadline, late));
        EXPECT_EQ(deadline.toIso(), c.deadline.toIso()) << c.instrument.toIso().toStdString();
        EXPECT_EQ(late, c.late) << c.instrument.toIso().toStdString();
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(InstrumentDeadline, DaysLateCountFromTheDeadlineAndNeverGoNegative)
{
    TestDatabase tdb;
    addNonWorkingDay(day(2017, 1, 16)); // moves the deadline of 02/01/2017 to 24/01
    struct Case
    {
        Date operation;
        qint32 late;
    };
    // An operation on or before the deadline, or with no date, gives 0. 25 February... rather, 24
    // February is 31 days after 24 January.
    const Case cases[] = {
        { day(2017, 1, 2), 0 },
        { day(2017, 1, 23), 0 },
        { day(2017, 1, 24), 0 },
        { day(2017, 1, 25), 1 },
        { day(2017, 2, 24), 31 },
        { EmptyDate, 0 },
    };
    for (const Case &c : cases) {
        Date deadline = EmptyDate;
        qint32 late = -1;
        EXPECT_TRUE(PCALCULAVENC_MOD::Execute(day(2017, 1, 2), c.operation, "S", deadline, late));
        EXPECT_EQ(deadline.toIso(), day(2017, 1, 24).toIso());
        EXPECT_EQ(late, c.late) << c.operation.toIso().toStdString();
    }
}

TEST(InstrumentDeadline, NoInstrumentDateKeepsTheCallersValues)
{
    TestDatabase tdb;
    Date deadline = day(2010, 5, 5);
    qint32 late = 7;
    // With no instrument date the call still succeeds, but it writes neither output.
    EXPECT_TRUE(PCALCULAVENC_MOD::Execute(EmptyDate, day(2017, 1, 6), "S", deadline, late));
    EXPECT_EQ(deadline, day(2010, 5, 5));
    EXPECT_EQ(late, 7);
}

TEST(InstrumentDeadline, UnreadableNonWorkingDaysAreShownAndKeepTheCallersValues)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Without the FERIADO table the call fails, shows one message and leaves both outputs as the
    // caller passed them.
    ASSERT_TRUE(tdb.db().dropTable("FERIADO"));
    Date deadline = day(2010, 5, 5);
    qint32 late = 7;
    EXPECT_FALSE(PCALCULAVENC_MOD::Execute(day(2017, 1, 6), day(2017, 3, 1), "S", deadline, late));
    EXPECT_EQ(deadline, day(2010, 5, 5));
    EXPECT_EQ(late, 7);
    EXPECT_EQ(msgs.texts().size(), 1);
}
