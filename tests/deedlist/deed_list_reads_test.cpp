/*
 * Tests the deed list's reads against a test database. readAgent and readDueDate fill their
 * outputs for the given declaration, and readDeeds walks the declaration's deeds in number order
 * through a callback that can stop it. A missing row reads as empty and succeeds, while an
 * unreadable table makes the read return false with its error set, clear its outputs and show no
 * message. A second test clears the links and checks that only the openers tell the user the
 * option is unavailable.
 */
#include "deedlist/deed_list_reads.h"
#include "deedlist/deedlist_links.h"
#include "support/deed_rows.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

const deedlist::Declaration Declared { "S-1", 2024, 9, 0 };

// The numbers of the deeds the walk hands on, counting them in totals; -1 last when it failed.
QList<qint32> walked(db::Database &data, deedlist::DeedTotals &totals, int stopAfter = 100)
{
    QList<qint32> numbers;
    db::DbError error;
    // The callback returns false to stop; a stopped walk still returns true, so -1 is appended
    // only when a read fails.
    const bool read = deedlist::readDeeds(
        data, Declared,
        [&](const db::TableCursor &deed, const db::TableCursor::Field *columns) {
            totals.count(deed, columns);
            numbers << qint32(deed.number(columns[2]));
            return numbers.size() < stopAfter;
        },
        &error);
    if (!read) {
        EXPECT_TRUE(error) << "a failed walk says why";
        numbers << -1;
    }
    return numbers;
}

} // namespace

TEST(DeedListReads, TheListReadsItsDeclarationAndHandsBackWhatItCouldNotRead)
{
    TestDatabase data;
    ScriptedMessages msgs;
    samples::addListedAgent(data.db(), "S-1", "PEREZ JUAN", 20111111112LL);
    const Date due = *Date::fromYmd(2024, 10, 9);
    insert(data.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
            { "DecFecVenc", due } });
    // Inserted out of order; the walk hands on 100, the default deed, before 101, and skips 102,
    // which belongs to sequence 1.
    addHeader(data.db(), Deed().withNro(101), { { "PCabTotalSel", *Currency::fromText("5") } });
    addHeader(data.db(), Deed(), { { "PCabTotalSel", *Currency::fromText("10") } });
    addHeader(data.db(), Deed().withNro(102).withSec(1)); // another declaration

    db::DbError error;
    QString key, name;
    ASSERT_TRUE(deedlist::readAgent(data.db(), Declared, &key, &name, &error));
    EXPECT_EQ(key, "S-1");
    EXPECT_EQ(name, "PEREZ JUAN");
    Date dueDate = EmptyDate;
    ASSERT_TRUE(deedlist::readDueDate(data.db(), Declared, &dueDate, &error));
    EXPECT_EQ(dueDate, due);
    deedlist::DeedTotals totals;
    EXPECT_EQ(walked(data.db(), totals), (QList<qint32> { 100, 101 }));
    EXPECT_EQ(totals.Xperce, 2);
    // 5 + 10 = 15, from the two deeds of the declaration.
    EXPECT_EQ(totals.PCabTotalSel, *Currency::fromText("15"));
    // A refused row stops the walk; the deed was counted as it was read.
    totals = {};
    // With stopAfter 1 the callback stops on the first deed, which it has already counted.
    EXPECT_EQ(walked(data.db(), totals, 1), QList<qint32> { 100 });
    EXPECT_EQ(totals.Xperce, 1);

    // An agent or a declaration without a row reads as nothing.
    const deedlist::Declaration other { "S-9", 2024, 9, 0 };
    ASSERT_TRUE(deedlist::readAgent(data.db(), other, &key, &name, &error));
    EXPECT_TRUE(key.isEmpty());
    EXPECT_TRUE(name.isEmpty());
    ASSERT_TRUE(deedlist::readDueDate(data.db(), other, &dueDate, &error));
    EXPECT_EQ(dueDate, EmptyDate);

    // The deeds and the agents cannot be read: each read says so to its caller, nothing of them
    // is handed on, and nothing is shown from here.
    ASSERT_TRUE(data.db().execute("DROP TABLE PERCABE"));
    ASSERT_TRUE(data.db().execute("DROP TABLE MAESTRO"));
    // Refreshes the cached table definitions so the reads see that the tables are gone.
    data.db().invalidateSchema();
    totals = {};
    EXPECT_EQ(walked(data.db(), totals), QList<qint32> { -1 });
    EXPECT_EQ(totals.Xperce, 0);
    error.clear();
    // Stale values show that a failed read clears its outputs instead of leaving them as they
    // were.
    key = name = QStringLiteral("stale");
    EXPECT_FALSE(deedlist::readAgent(data.db(), Declared, &key, &name, &error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(key.isEmpty());
    EXPECT_TRUE(name.isEmpty());
    // DECLARA is still there, so the due date reads as before.
    ASSERT_TRUE(deedlist::readDueDate(data.db(), Declared, &dueDate, &error));
    EXPECT_EQ(dueDate, due);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(DeedListReads, ALinkNobodySetNeverRunsAndAnOpenerSaysSo)
{
    ScriptedMessages msgs;
    // An empty set of links, so no action has a target.
    deedlist::links() = {};
    const deedlist::ListedDeed deed;
    deedlist::openNewDeed(Declared);
    deedlist::openModifyDeed(deed);
    deedlist::openAdvancePayments(deed, EmptyDate);
    EXPECT_FALSE(deedlist::printCertificate(deed));
    deedlist::markCertificatePrinted(deed);
    deedlist::recomputeDeclaration(Declared);
    // One message for each of the three open calls; printing returns false, and marking and
    // recomputing show nothing.
    EXPECT_EQ(msgs.texts(), QStringList(3, QStringLiteral("Opcion no disponible")));
}
