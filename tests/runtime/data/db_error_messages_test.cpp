/*
 * Checks how a noted database error becomes a message box, an out code and a return value, how an
 * edit waits on a row that another connection holds locked, and how the database handle is opened
 * and closed. Each ShowDbError call reads the globals LastErrorNumber and LastErrorText, shows at
 * most one box through ScriptedMessages and clears the text, so ErrorState resets both globals
 * before each test. LockedRow holds its locks through a second connection to the same test
 * database.
 */
#include "platform/db/table_cursor.h"
#include "runtime/data/qv_db_mod.h"
#include "runtime/data/qv_stdfu_mod_lock.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/qv_locfu_mod.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using messages::Answer;
using messages::Buttons;

namespace {

struct ErrorState : ::testing::Test
{
    // ShowDbError reads whatever earlier tests left in these globals.
    void SetUp() override
    {
        LastErrorNumber = 0;
        LastErrorText.clear();
    }
    // Records each box shown and answers it from the script queued with answer().
    ScriptedMessages shown;
};

// Narrows through int16_t; the LOCALIDAD key 7 goes through it.
Variant I(int v)
{
    return Variant::integer(int16_t(v));
}

} // namespace

TEST_F(ErrorState, EachNumberGivesItsBoxOutCodeAndResult)
{
    struct Case
    {
        int number;
        QString text;
        QString shownText; // empty: no box
        Buttons buttons;
        int outCode;
        int result;
    };
    // 76 and 481 stay silent with out -10 and result -11; 3022, 2004 and 3197 have fixed texts;
    // 3051, -5 and 70000 get "Error No." before the number and text, and the positive ones get an
    // extra space.
    const QList<Case> cases {
        { 0, "", "", Buttons::Ok, 0, 0 },
        { 76, "File not found", "", Buttons::Ok, -10, -11 },
        { 481, "Invalid picture", "", Buttons::Ok, -10, -11 },
        { 3022, "duplicate values", "Ya existe el registro", Buttons::Ok, 3022, 3022 },
        { 2004, "log", "El registro de transacciones está lleno: confirme o deshaga los cambios",
            Buttons::YesNo, 2004, 2004 },
        { 3197, "changed", "Los datos fueron modificados por otro usuarioDescarta modificaciones",
            Buttons::YesNo, 3197, 3197 },
        { 3051, "Cannot open the file.", "Error No.  3051 : Cannot open the file.", Buttons::Ok,
            3051, 3051 },
        { -5, "odd", "Error No. -5 : odd", Buttons::Ok, -5, -5 },
        { 1100, "Fecha invalida", "Fecha invalida", Buttons::Ok, 1100, 1100 },
        { 70000, "big", "Error No.  70000 : big", Buttons::Ok, 70000, 70000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        shown.clear();
        LastErrorNumber = c.number;
        LastErrorText = c.text;
        // No case expects this value, so an out left unwritten fails even for number 0.
        int out = 12345;
        EXPECT_EQ(QV_LOCFU_MOD::ShowDbError(out), c.result);
        EXPECT_EQ(out, c.outCode);
        EXPECT_TRUE(LastErrorText.isEmpty());
        if (c.shownText.isEmpty()) {
            EXPECT_TRUE(shown.shown().isEmpty());
        } else {
            ASSERT_EQ(shown.shown().size(), 1);
            EXPECT_EQ(shown.shown()[0].text, c.shownText);
            EXPECT_EQ(shown.shown()[0].buttons, c.buttons);
            EXPECT_EQ(shown.shown()[0].title, messages::defaultTitle());
        }
    }
}

TEST_F(ErrorState, DiscardQuestionHandsTheAnswerBackAndDefaultsToKeeping)
{
    for (Answer a : { Answer::Yes, Answer::No }) {
        shown.answer(a);
        LastErrorNumber = db::ErrDataChanged;
        // Starts as Ok so the check sees it replaced by the box's answer.
        Answer got = Answer::Ok;
        int out = 0;
        EXPECT_EQ(QV_LOCFU_MOD::ShowDbError(out, nullptr, &got), 3197);
        EXPECT_EQ(got, a);
        EXPECT_EQ(QV_LOCFU_MOD::DiscardChanges(got), a == Answer::Yes);
    }
    ASSERT_EQ(shown.shown().size(), 2);
    // The default is No, so dismissing the box keeps the changes.
    EXPECT_EQ(shown.shown()[0].defaultAnswer, Answer::No);
}

// LastErrorNumber is 0 here, so 3051 comes from the pending error, whose text is used only when
// LastErrorText is empty.
TEST_F(ErrorState, PendingErrorFillsOnlyWhatTheHandlerLeftEmpty)
{
    const db::DbError pending { 3051, "engine text" };
    int out = 0;
    LastErrorText = "handler text";
    QV_LOCFU_MOD::ShowDbError(out, &pending);
    EXPECT_EQ(out, 3051);
    EXPECT_EQ(shown.texts(), QStringList { "Error No.  3051 : handler text" });

    shown.clear();
    QV_LOCFU_MOD::ShowDbError(out, &pending);
    EXPECT_EQ(shown.texts(), QStringList { "Error No.  3051 : engine text" });

    // No pending error: the number already noted is reported, the text once only.
    shown.clear();
    // The earlier calls left 3051 noted but cleared the text, so only the number part shows.
    QV_LOCFU_MOD::ShowDbError(out);
    EXPECT_EQ(shown.texts(), QStringList { "Error No.  3051 : " });
    EXPECT_EQ(LastErrorNumber, 3051);
}

TEST_F(ErrorState, Error1060EndsTheProgramAfterItsBox)
{
    bool ended = false;
    // Checking the box count inside the hook proves the program ends only after the box.
    QV_LOCFU_MOD::setProgramEnd([&] {
        EXPECT_EQ(shown.shown().size(), 1);
        ended = true;
    });
    LastErrorNumber = 1060;
    LastErrorText = "Fin";
    int out = 0;
    QV_LOCFU_MOD::ShowDbError(out);
    QV_LOCFU_MOD::setProgramEnd(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown.texts(), QStringList { "Fin" });
}

namespace {

struct LockedRow : ::testing::Test
{
    // A 100 ms busy timeout makes each locked attempt fail fast, so setLockWaits and the retry
    // loop decide how long an edit waits.
    void SetUp() override
    {
        t.db().setBusyTimeout(100);
        ASSERT_TRUE(c.open());
        ASSERT_TRUE(record_access::insertRow(c, [](db::TableCursor &r) {
            return r.setValue("LocCod", I(7)) && r.setValue("LocDes", "ORIGINAL");
        }).ok());
        other = t.openSecond();
        other->setBusyTimeout(100);
        ASSERT_TRUE(record_access::find(c, { I(7) }));
    }
    void TearDown() override
    {
        // Restores the waits that tests change and frees any lock a failed test left held.
        qv_stdfu_mod::setLockWaits(2000, 10000);
        if (other->inTransaction())
            other->rollbackTrans();
    }
    QString storedText()
    {
        // Its own cursor, so the row is read apart from c's edit state.
        db::TableCursor r(t.db(), "LOCALIDAD", "ILOCALIDAD", true);
        r.open();
        record_access::find(r, { I(7) });
        return r.text("LocDes");
    }

    TestDatabase t;
    ScriptedMessages shown;
    db::TableCursor c { t.db(), "LOCALIDAD", "ILOCALIDAD" };
    std::unique_ptr<db::Database> other;
};

} // namespace

TEST_F(LockedRow, FreeRowStartsAtOnceWithoutWaiting)
{
    qv_stdfu_mod::EditOutcome out;
    // False here but true after the long wait below, so the result tells whether the edit had to
    // wait.
    EXPECT_FALSE(qv_stdfu_mod::EditWithRetry(c, &out));
    EXPECT_TRUE(out.started);
    EXPECT_EQ(c.editMode(), db::TableCursor::EditMode::Edit);
    c.cancelUpdate();
}

TEST_F(LockedRow, LockReleasedAfterSecondsLetsTheEditThrough)
{
    qv_stdfu_mod::setLockWaits(300, 10000);
    ASSERT_TRUE(other->beginTrans());
    // A single-shot timer fires only if EditWithRetry processes events while it waits.
    QTimer::singleShot(2500, [&] { other->rollbackTrans(); });
    QElapsedTimer timer;
    timer.start();
    qv_stdfu_mod::EditOutcome out;
    EXPECT_TRUE(qv_stdfu_mod::EditWithRetry(c, &out));
    EXPECT_GE(timer.elapsed(), 2400);
    ASSERT_TRUE(out.started);
    ASSERT_TRUE(c.setValue("LocDes", "CHANGED"));
    ASSERT_TRUE(c.update());
    EXPECT_TRUE(shown.shown().isEmpty());
    EXPECT_EQ(storedText(), "CHANGED");
}

TEST_F(LockedRow, LockThatLastsAsksRetryOrCancelAndCancelWritesNothing)
{
    // The lock outlasts these waits, so a Retry/Cancel box appears; Retry brings a second one and
    // Cancel ends without writing.
    qv_stdfu_mod::setLockWaits(200, 700);
    ASSERT_TRUE(other->beginTrans());
    shown.answer(Answer::Retry).answer(Answer::Cancel);
    auto st = record_access::updateRow(
        c, { I(7) }, [](db::TableCursor &r) { return r.setValue("LocDes", "LOST"); });
    EXPECT_TRUE(st.cancelled);
    EXPECT_FALSE(st.ok());
    ASSERT_EQ(shown.shown().size(), 2);
    for (const auto &m : shown.shown())
        EXPECT_EQ(m.buttons, Buttons::RetryCancel);
    EXPECT_EQ(c.editMode(), db::TableCursor::EditMode::None);
    other->rollbackTrans();
    EXPECT_EQ(storedText(), "ORIGINAL");
}

TEST_F(LockedRow, ErrorThatIsNotALockIsHandedBack)
{
    // The row disappears under the cursor: the edit cannot start and the caller is told why.
    ASSERT_TRUE(other->execute("DELETE FROM LOCALIDAD WHERE LocCod = 7"));
    qv_stdfu_mod::EditOutcome out;
    EXPECT_FALSE(qv_stdfu_mod::EditWithRetry(c, &out));
    // The error comes back in out.error with no box, for the caller to report.
    EXPECT_FALSE(out.started);
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(out.error.number, db::ErrRecordDeleted);
    EXPECT_TRUE(shown.shown().isEmpty());
}

TEST(QvDbMod, OpensOnceWithTheConnectPasswordAndCloses)
{
    TestDatabase t;
    const QString path = t.path();
    t.close();
    std::unique_ptr<db::Database> handle;
    db::DbError e;
    // Fails, leaves the handle empty and keeps the password out of the error text.
    EXPECT_FALSE(qv_db_mod::OpenDb(handle, path, false, false, ";PWD=wrong", &e));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(e.text.contains("wrong"));
    ASSERT_TRUE(qv_db_mod::OpenDb(
        handle, "  " + path + " ", false, true, ";PWD=" + TestDatabase::password(), &e))
        << e.text.toStdString();
    db::Database *first = handle.get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->hasTable("LOCALIDAD"));
    // Already set: nothing changes.
    EXPECT_TRUE(qv_db_mod::OpenDb(handle, "/nowhere", true, false, QString()));
    EXPECT_EQ(handle.get(), first);
    qv_db_mod::CloseDb(handle);
    EXPECT_FALSE(handle);
}
