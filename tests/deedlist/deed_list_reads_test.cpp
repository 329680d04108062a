#include "deedlist/deed_list_rows.h"
#include "deedlist/deedlist_links.h"
#include "support/deed_rows.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

const deedlist::Declaration Declared { "S-1", 2024, 9, 0 };

// The numbers of the deeds a load hands on, counting them in totals.
QList<qint32> loaded(deedlist::DeedTotals &totals, int stopAfter = 100)
{
    QList<qint32> numbers;
    const bool read = deedlist::load(
        Declared, totals, [&](const db::TableCursor &deed, const GridRows::FromCursor *columns) {
            numbers << qint32(deed.number(columns[2].field));
            return numbers.size() < stopAfter;
        });
    if (!read)
        numbers << -1;
    return numbers;
}

} // namespace

TEST(DeedListReads, TheListReadsItsDeclarationAndSaysWhatItCouldNotRead)
{
    TestDatabase data;
    ScriptedMessages msgs;
    samples::addListedAgent(data.db(), "S-1", "PEREZ JUAN", 20111111112LL);
    const Date due = *Date::fromYmd(2024, 10, 9);
    insert(data.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
            { "DecFecVenc", due } });
    addHeader(data.db(), Deed().withNro(101), { { "PCabTotalSel", *Currency::fromText("5") } });
    addHeader(data.db(), Deed(), { { "PCabTotalSel", *Currency::fromText("10") } });
    addHeader(data.db(), Deed().withNro(102).withSec(1)); // another declaration

    deedlist::Heading heading = deedlist::readHeading(Declared);
    EXPECT_EQ(heading.agentKey, "S-1");
    EXPECT_EQ(heading.agentName, "PEREZ JUAN");
    EXPECT_EQ(heading.dueDate, due);
    deedlist::DeedTotals totals;
    EXPECT_EQ(loaded(totals), (QList<qint32> { 100, 101 }));
    EXPECT_EQ(totals.Xperce, 2);
    EXPECT_EQ(totals.PCabTotalSel, *Currency::fromText("15"));
    // A refused row stops the walk; the deed was counted as it was read.
    totals = {};
    EXPECT_EQ(loaded(totals, 1), QList<qint32> { 100 });
    EXPECT_EQ(totals.Xperce, 1);
    EXPECT_TRUE(msgs.texts().isEmpty());

    // The deeds and the agents cannot be read: each is said, and nothing of them is shown.
    ASSERT_TRUE(data.db().execute("DROP TABLE PERCABE"));
    ASSERT_TRUE(data.db().execute("DROP TABLE MAESTRO"));
    data.db().invalidateSchema();
    totals = {};
    EXPECT_EQ(loaded(totals), QList<qint32> { -1 });
    EXPECT_EQ(totals.Xperce, 0);
    heading = deedlist::readHeading(Declared);
    EXPECT_TRUE(heading.agentKey.isEmpty());
    EXPECT_TRUE(heading.agentName.isEmpty());
    EXPECT_EQ(heading.dueDate, due);
    EXPECT_EQ(msgs.texts().size(), 2);
}

TEST(DeedListReads, ALinkNobodySetNeverRunsAndAnOpenerSaysSo)
{
    ScriptedMessages msgs;
    deedlist::links() = {};
    const deedlist::ListedDeed deed;
    deedlist::openNewDeed(Declared);
    deedlist::openModifyDeed(deed);
    deedlist::openAdvancePayments(deed, EmptyDate);
    EXPECT_FALSE(deedlist::printCertificate(deed));
    deedlist::markCertificatePrinted(deed);
    deedlist::recomputeDeclaration(Declared);
    EXPECT_EQ(msgs.texts(), QStringList(3, QStringLiteral("Opcion no disponible")));
}
