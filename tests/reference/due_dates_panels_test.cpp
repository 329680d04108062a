/*
 * Drives the due-date list panel (WVENCIMIENTOS), the due-date form (TVENAGENTE) and the selection
 * list (WQV00J0) through their widgets as a user would, then reads back grid columns, field texts,
 * shown messages and VENAGENTE rows. Each test gets its own TestDatabase and FrameFixture from the
 * fixture class; SetUp registers the panels and activates the main window, and TearDown closes
 * whatever panels are still open. Forms that open modally are driven with FrameFixture::whileOpen,
 * whose callback is registered before the call or click that opens the form and runs while it is
 * open.
 */
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/grid/datagrid.h"
#include "reference/tvenagente.h"
#include "reference/wqv00j0.h"
#include "reference/wvencimientos.h"
#include "reference_fixture.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace reference_test;
using messages::Answer;

namespace {

// The exact text of the delete confirmation, trailing space included, so the comparison fails if
// the question changes by even one character.
const QString DeleteQuestion = QStringLiteral("¿Realmente desea eliminar estos datos? ");

// Looks the widget up by object name among all descendants of p; the callers dereference the
// result straight away.
template <class W> W *child(QWidget &p, const char *name)
{
    return p.findChild<W *>(QString::fromLatin1(name));
}

// Collects the display text of column c for every row, top to bottom; a grid with no rows gives an
// empty list, which several tests use to check that nothing is listed.
QStringList column(PanelGrid *g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->grid()->model()->index(r, c).data().toString();
    return out;
}

// Types over a field after entering it, as the user does.
void type(QWidget &p, const char *name, const QString &text)
{
    // Focus arrives with TabFocusReason and events are processed before selectAll, so that
    // whatever the field does on entry has already run when the text is selected; the typed keys
    // then replace the whole selection.
    auto *edit = child<QLineEdit>(p, name);
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->selectAll();
    // An empty text is entered as a single Delete over the selection, which leaves the box empty
    // through key handling rather than through setText.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// found is false when no row has the key; due and desc keep their defaults in that case and carry
// no meaning.
struct DueDate
{
    bool found = false;
    Date due = EmptyDate;
    QString desc;
};

DueDate stored(int year, int month, int group)
{
    // Reads VENAGENTE through its index IVENAGENTE so the seek below can look a row up by its full
    // key.
    db::TableCursor c(*AppDb(), "VENAGENTE", "IVENAGENTE", true);
    EXPECT_TRUE(c.open());
    DueDate d;
    // The key order is year, month, group; an exact match is needed, so a missing period leaves
    // found false.
    d.found = c.seek(db::TableCursor::Seek::Equal, { I(year), I(month), I(group) });
    if (d.found) {
        d.due = c.value("VenFecha").toDate();
        d.desc = c.text("VenDesc");
    }
    return d;
}

class DueDatePanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerDueDatePanels();
        frame.main().activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override { FrameFixture::closeOpenPanels(); }

    static void addAgent(const QString &code, const QString &name, int group)
    {
        // MaeDia holds the group, which is what decides the due dates listed for the agent.
        insert("MAESTRO", { { "MaeAgente", code }, { "MaeNombre", name }, { "MaeDia", I(group) } });
    }
    // A table of due dates for the three groups over two years.
    static void addDueDates()
    {
        // Writes 2 × 3 × 3 = 18 rows. Each due date falls in the following month on the day equal
        // to the group: for 12/2016 and group 9, the year becomes 2016 + 1 = 2017 and the month 12
        // % 12 + 1 = 1, giving 09/01/2017, with the description "12/2016".
        for (int year : { 2016, 2017 })
            for (int month : { 1, 6, 12 })
                for (int group : { 8, 9, 10 })
                    addDueDate(year, month, group, day(year + (month == 12), month % 12 + 1, group),
                        QStringLiteral("%1/%2").arg(month).arg(year));
    }
    static WVENCIMIENTOS *openList()
    {
        // Events are processed after opening so the panel has loaded both lists before it is
        // looked up and returned; a failed open gives null, which each test asserts on.
        QV_DISP_MOD::OpenRegistered(QStringLiteral("WVENCIMIENTOS"));
        QApplication::processEvents();
        return Panel::openedInstance<WVENCIMIENTOS>();
    }

    TestDatabase database;
    FrameFixture frame;
};

} // namespace

TEST_F(DueDatePanelsTest, TheCurrentAgentSelectsTheGroupAndTheFiltersNarrowIt)
{
    // Agent codes and names are arbitrary; only the groups 9, 8 and 0 matter to what the lists
    // show.
    addAgent("S-1", "PRIMERO", 9);
    addAgent("S-2", "SEGUNDO", 8);
    addAgent("S-3", "SIN GRUPO", 0);
    addDueDates();
    WVENCIMIENTOS *p = openList();
    ASSERT_NE(p, nullptr);
    // Column 0 of the due dates list is the due date, column 1 the description and column 4 the
    // group, as the expectations below read them.
    auto dueDates = [p] { return column(p->dueDatesGrid(), 0); };
    auto count = [p] { return child<QLineEdit>(*p, "edtQVVXson")->text(); };

    EXPECT_EQ(column(p->agentsGrid(), 1), (QStringList { "S-1", "S-2", "S-3" }));
    EXPECT_EQ(column(p->agentsGrid(), 2), (QStringList { "9", "8", "0" }));
    // The first agent is current on opening, so its group 9 decides the list: the six periods of
    // addDueDates, each on day 9 of the next month, e.g. 1/2016 gives 09/02/2016 and 12/2017 gives
    // 09/01/2018.
    EXPECT_EQ(dueDates(),
        (QStringList {
            "09/02/2016", "09/07/2016", "09/01/2017", "09/02/2017", "09/07/2017", "09/01/2018" }));
    // The count box edtQVVXson shows the number of rows listed, as text.
    EXPECT_EQ(count(), "6");

    // Another agent, another group; an agent without group lists nothing.
    p->agentsGrid()->setCurrentRow(1);
    // The due dates list follows the current agent only once the row change has been delivered,
    // hence the event processing before reading it.
    QApplication::processEvents();
    EXPECT_EQ(column(p->dueDatesGrid(), 4), QStringList(6, "8"));
    p->agentsGrid()->setCurrentRow(2);
    QApplication::processEvents();
    // Group 0 matches none of the groups 8, 9 and 10 written by addDueDates, so both the list and
    // the count are empty.
    EXPECT_TRUE(dueDates().isEmpty());
    EXPECT_EQ(count(), "0");

    // A year typed and F5: every due date of that year for the group, from the first agent.
    type(*p, "edtQVVXano", "2017");
    // Row 2 (group 0) was current, yet the group listed after F5 is 9, the first agent's: the
    // refresh reloads the agents from the top before filtering by the year typed.
    QTest::keyClick(child<QLineEdit>(*p, "edtQVVXano"), Qt::Key_F5);
    EXPECT_EQ(column(p->dueDatesGrid(), 1), (QStringList { "1/2017", "6/2017", "12/2017" }));
    EXPECT_EQ(column(p->dueDatesGrid(), 4), QStringList(3, "9"));

    // A month typed and the agents list clicked: not yet; the due dates list takes it.
    type(*p, "edtQVVXmes", "6");
    // Entering the agents list does not apply the month just typed: the count stays at 3, the
    // three periods of 2017.
    p->agentsGrid()->grid()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(count(), "3");
    // Entering the due dates list applies it, leaving only month 6 of 2017 for group 9.
    p->dueDatesGrid()->grid()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(column(p->dueDatesGrid(), 1), QStringList { "6/2017" });
    EXPECT_EQ(count(), "1");

    // A second opening does nothing.
    QV_DISP_MOD::OpenRegistered(QStringLiteral("WVENCIMIENTOS"));
    // Opening the same registered panel again hands back the instance already open and shows no
    // message.
    EXPECT_EQ(Panel::openedInstance<WVENCIMIENTOS>(), p);
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST_F(DueDatePanelsTest, ModifyOpensTheFormOnTheCurrentDueDateAndBothListsKeepTheirRows)
{
    // S-2 is in group 10 here, so its due dates fall on day 10 of each following month.
    addAgent("S-1", "PRIMERO", 9);
    addAgent("S-2", "SEGUNDO", 10);
    addAgent("S-3", "SIN GRUPO", 0);
    addDueDates();
    WVENCIMIENTOS *p = openList();
    ASSERT_NE(p, nullptr);
    // Row 4 of S-2's list, in the order 1/2016, 6/2016, 12/2016, 1/2017, 6/2017, is the period
    // 6/2017, due 10/07/2017.
    p->agentsGrid()->setCurrentRow(1);
    QApplication::processEvents();
    p->dueDatesGrid()->setCurrentRow(4);
    QApplication::processEvents();

    QString key, date, desc;
    // The form's key is read as month/year group; edtQVA164 holds the month, edtQVA163 the year
    // and edtQVA166 the group, as the expected "6/2017 10" shows.
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        key = child<QLineEdit>(t, "edtQVA164")->text() + "/"
            + child<QLineEdit>(t, "edtQVA163")->text() + " "
            + child<QLineEdit>(t, "edtQVA166")->text();
        date = child<QLineEdit>(t, "edtQVA165")->text();
        desc = child<QLineEdit>(t, "edtQVA167")->text();
        // A new date is typed and saved so the test can check both the table and the list row
        // afterwards.
        type(t, "edtQVA165", "15/07/2017");
        child<QPushButton>(t, "Grabo")->click();
    });
    // The click must come after whileOpen has registered the callback, since the form opens
    // modally and the click only returns once it has closed.
    child<QPushButton>(*p, "Btn_modificar")->click();
    EXPECT_EQ(key, "6/2017 10");
    EXPECT_EQ(date, "10/07/2017");
    EXPECT_EQ(desc, "6/2017");
    EXPECT_EQ(stored(2017, 6, 10).due, day(2017, 7, 15));
    // After saving, both lists stay on the rows they had, and row 4 already shows the new date
    // without another selection.
    EXPECT_EQ(p->agentsGrid()->currentRow(), 1);
    EXPECT_EQ(p->dueDatesGrid()->currentRow(), 4);
    EXPECT_EQ(p->dueDatesGrid()->grid()->model()->index(4, 0).data().toString(), "15/07/2017");

    // An empty list of due dates opens the form on the key 0, 0, 0: a new row.
    p->agentsGrid()->setCurrentRow(2);
    QApplication::processEvents();
    QString emptyKey;
    // Starts from Display so the check below proves the form itself set Insert.
    TransactionForm::Mode mode = TransactionForm::Mode::Display;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        // Year, month and group concatenated without separators, so "000" means all three key
        // fields read 0.
        emptyKey = child<QLineEdit>(t, "edtQVA163")->text()
            + child<QLineEdit>(t, "edtQVA164")->text() + child<QLineEdit>(t, "edtQVA166")->text();
        mode = t.mode;
        child<QPushButton>(t, "Btn_cancel")->click();
    });
    // The Modificar action from the main window reaches the same handler as the panel's button.
    frame.main().runAction(QStringLiteral("Modificar"));
    EXPECT_EQ(emptyKey, "000");
    EXPECT_EQ(mode, TransactionForm::Mode::Insert);
    // Cancelling the insert form leaves no row with the key 0, 0, 0.
    EXPECT_FALSE(stored(0, 0, 0).found);
}

TEST_F(DueDatePanelsTest, ImportReloadsBothListsFromTheTop)
{
    addAgent("S-1", "PRIMERO", 9);
    addAgent("S-2", "SEGUNDO", 8);
    WVENCIMIENTOS *p = openList();
    ASSERT_NE(p, nullptr);
    // S-2 (group 8) has no due dates yet, so its list starts empty.
    p->agentsGrid()->setCurrentRow(1);
    QApplication::processEvents();
    EXPECT_TRUE(column(p->dueDatesGrid(), 0).isEmpty());

    QTemporaryDir dir;
    // Two lines with the same period for groups 9 and 8.
    const QString path = writeFile(dir,
        "2018;3;9;09/04/2018;MARZO 2018\r\n"
        "2018;3;8;08/04/2018;MARZO 2018\r\n");
    // FileChoice makes the file dialog answer with this path for as long as it lives.
    FileChoice choose(path);
    frame.main().runAction(QStringLiteral("Actualizar"));
    // After the import the agents list is back on its first row, S-1, whatever row was current
    // before.
    EXPECT_EQ(p->agentsGrid()->currentRow(), 0);
    // Only the group 9 row is listed because S-1 is in group 9; the message counts both lines
    // imported.
    EXPECT_EQ(column(p->dueDatesGrid(), 0), QStringList { "09/04/2018" });
    EXPECT_EQ(
        frame.messages().texts(), QStringList { "Proceso Terminado: 2 vencimientos importados." });
}

TEST_F(DueDatePanelsTest, TheFormChangesAddsAndDeletesDueDates)
{
    addDueDates();
    // Confirming an untouched row stores it as it was and closes.
    qint16 year = 2016, month = 6, group = 9;
    // Menu entry 7 confirms the row shown without changing anything.
    FrameFixture::whileOpen<TVENAGENTE>([](TVENAGENTE &t) { t.QVMoveMnu(7); });
    // The year, month and group variables are passed in so the form opens on that key; the check
    // on year below shows it comes back unchanged.
    TVENAGENTE::QVObjDsp(year, month, group);
    // No form is left open once confirming has closed it.
    EXPECT_EQ(Panel::openedInstance<TVENAGENTE>(), nullptr);
    // The row keeps the date addDueDates gave it: group 9, so day 9 of month 7.
    EXPECT_EQ(stored(2016, 6, 9).due, day(2016, 7, 9));
    EXPECT_EQ(year, 2016);

    // A key not in the table: a new row with the date typed.
    year = 2019, month = 2, group = 8;
    TransactionForm::Mode mode = TransactionForm::Mode::Display;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        // Events are processed first so the form has looked the key up and chosen its mode before
        // mode is read.
        QApplication::processEvents();
        mode = t.mode;
        type(t, "edtQVA165", "08/03/2019");
        child<QPushButton>(t, "Grabo")->click();
    });
    TVENAGENTE::QVObjDsp(year, month, group);
    EXPECT_EQ(mode, TransactionForm::Mode::Insert);
    EXPECT_EQ(stored(2019, 2, 8).due, day(2019, 3, 8));

    // A date that does not exist is refused until it is corrected.
    year = 2017, month = 1, group = 10;
    bool openAfterBadDate = false;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        // 31/02/2017 does not exist; saving it must not close the form.
        type(t, "edtQVA165", "31/02/2017");
        child<QPushButton>(t, "Grabo")->click();
        QApplication::processEvents();
        // Read while the callback is still running, so a true value means the form stayed open
        // after the refused save.
        openAfterBadDate = Panel::openedInstance<TVENAGENTE>() != nullptr;
        type(t, "edtQVA165", "12/02/2017");
        child<QPushButton>(t, "Grabo")->click();
    });
    TVENAGENTE::QVObjDsp(year, month, group);
    EXPECT_TRUE(openAfterBadDate);
    // The refusal shows exactly one message, and its title is the form's own, VenAgente.
    EXPECT_EQ(frame.messages().texts(), QStringList { "Fecha inválida" });
    EXPECT_EQ(frame.messages().shown().value(0).title, "VenAgente");
    // The corrected date is what gets stored for 2017-1-10.
    EXPECT_EQ(stored(2017, 1, 10).due, day(2017, 2, 12));

    // Delete answered No, then a changed date: an update, with no second question.
    frame.messages().clear();
    // The next question gets No, so the delete started by menu entry 6 is abandoned and the form
    // stays on the row.
    frame.messages().answer(Answer::No);
    year = 2017, month = 6, group = 8;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        // After the refused delete, the date typed and saved is an update of the same row, and the
        // delete question is not asked again.
        t.QVMoveMnu(6);
        type(t, "edtQVA165", "20/07/2017");
        child<QPushButton>(t, "Grabo")->click();
    });
    TVENAGENTE::QVObjDsp(year, month, group);
    EXPECT_EQ(frame.messages().texts(), QStringList { DeleteQuestion });
    EXPECT_EQ(stored(2017, 6, 8).due, day(2017, 7, 20));

    // Delete answered Yes removes the row and closes.
    frame.messages().clear();
    frame.messages().answer(Answer::Yes);
    // With Yes the delete goes through and the form closes without anything else being clicked.
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) { t.QVMoveMnu(6); });
    TVENAGENTE::QVObjDsp(year, month, group);
    EXPECT_FALSE(stored(2017, 6, 8).found);
}

TEST_F(DueDatePanelsTest, ARefusedDateKeepsItsTextAndTheFocusAndNothingIsStoredUntilItIsReal)
{
    addDueDates();
    const Date before = stored(2017, 1, 10).due;
    ASSERT_EQ(before, day(2017, 2, 10));
    // Each entry is the date box's text with " [foco]" appended when the box holds the keyboard
    // focus.
    QStringList seen; // the date box after each step, and whether it has the focus
    // The stored date is read after every step to show nothing reaches the table before a real
    // date is saved.
    QList<Date> storedMeanwhile;
    qint16 year = 2017, month = 1, group = 10;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        auto *date = child<QLineEdit>(t, "edtQVA165");
        auto *grabo = child<QPushButton>(t, "Grabo");
        // Processes events first so any focus change or message caused by the step has happened
        // before it is recorded.
        const auto look = [&] {
            QApplication::processEvents();
            seen << date->text() + (QApplication::focusWidget() == date ? " [foco]" : "");
            storedMeanwhile << stored(2017, 1, 10).due;
        };
        type(t, "edtQVA165", "31/02/2017");
        // Saving 31/02/2017 is refused: the typed text stays in the box and the focus goes back to
        // it.
        QTest::mouseClick(grabo, Qt::LeftButton);
        look();
        // Grabar again without correcting anything: refused again.
        QTest::mouseClick(grabo, Qt::LeftButton);
        look();
        // Away to the next row and back: the rows' own dates, the refused text gone.
        t.QVMoveMnu(1);
        look();
        // Menu entry 0 goes back to the previous row, 2017-1-10 with its own date 10/02/2017.
        t.QVMoveMnu(0);
        look();
        // Typed wrong again, without entering the box anew, and corrected in place: only the
        // day retyped.
        type(t, "edtQVA165", "31/02/2017");
        QTest::mouseClick(grabo, Qt::LeftButton);
        look();
        // Home then two Deletes remove the "31" in place and "28" is typed where it was, giving
        // 28/02/2017 without re-entering the box.
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, "28");
        QTest::mouseClick(grabo, Qt::LeftButton);
    });
    TVENAGENTE::QVObjDsp(year, month, group);
    // Five snapshots for the five calls to look; every one has the focus in the date box.
    EXPECT_EQ(seen,
        (QStringList { "31/02/2017 [foco]", "31/02/2017 [foco]", "08/07/2017 [foco]",
            "10/02/2017 [foco]", "31/02/2017 [foco]" }));
    // The table keeps 10/02/2017 through every step, refused or not.
    EXPECT_EQ(storedMeanwhile, QList<Date>(5, before));
    // Three refused saves give three messages; moving between rows shows none.
    EXPECT_EQ(frame.messages().texts(), QStringList(3, "Fecha inválida"));
    for (const messages::Message &m : frame.messages().shown())
        EXPECT_EQ(m.title, "VenAgente");
    EXPECT_EQ(Panel::openedInstance<TVENAGENTE>(), nullptr);
    EXPECT_EQ(stored(2017, 1, 10).due, day(2017, 2, 28));
}

TEST_F(DueDatePanelsTest, TheDescriptionIsReadOnlyAndTypingThereChangesNothing)
{
    addDueDates();
    QString dateAfter, descAfter, focusAfterEnter;
    bool looksReadOnly = false;
    qint16 year = 2017, month = 6, group = 9;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        auto *date = child<QLineEdit>(t, "edtQVA165");
        auto *desc = child<QLineEdit>(t, "edtQVA167");
        QApplication::processEvents();
        // The description must be read-only and also look different from the editable date box,
        // compared by the Base colour of their palettes.
        looksReadOnly = desc->isReadOnly()
            && desc->palette().color(QPalette::Base) != date->palette().color(QPalette::Base);
        // The clerk clicks the description and types: the typing goes nowhere.
        QTest::mouseClick(desc, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Typing a date and a word tests that neither the description nor the date picks up the
        // keys.
        QTest::keyClicks(QApplication::focusWidget(), "1/1/2020 OTRA");
        dateAfter = date->text();
        descAfter = desc->text();
        // Enter there moves on to the date.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Return in the description moves the focus on to the date box, edtQVA165.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        focusAfterEnter
            = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::mouseClick(child<QPushButton>(t, "Grabo"), Qt::LeftButton);
    });
    TVENAGENTE::QVObjDsp(year, month, group);
    EXPECT_TRUE(looksReadOnly);
    EXPECT_EQ(dateAfter, "09/07/2017");
    EXPECT_EQ(descAfter, "6/2017");
    EXPECT_EQ(focusAfterEnter, "edtQVA165");
    // On failure the messages are joined with '|' so the unexpected texts show in the test output.
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
    EXPECT_EQ(Panel::openedInstance<TVENAGENTE>(), nullptr);
    EXPECT_EQ(stored(2017, 6, 9).due, day(2017, 7, 9));
    // Saving after all this leaves both the date and the description of 2017-6-9 as they were.
    EXPECT_EQ(stored(2017, 6, 9).desc, "6/2017");
}

TEST_F(DueDatePanelsTest, TheFormNavigatesAndTakesItsKeyFromTheSelectionList)
{
    addDueDates();
    QStringList seen;
    // Builds "year-month-group date" from the four form fields.
    const auto key = [](TVENAGENTE &t) {
        return child<QLineEdit>(t, "edtQVA163")->text() + "-"
            + child<QLineEdit>(t, "edtQVA164")->text() + "-"
            + child<QLineEdit>(t, "edtQVA166")->text() + " "
            + child<QLineEdit>(t, "edtQVA165")->text();
    };
    // 2017-12-9 is the second to last row in key order; only 2017-12-10 comes after it.
    qint16 year = 2017, month = 12, group = 9;
    FrameFixture::whileOpen<TVENAGENTE>([&](TVENAGENTE &t) {
        seen << key(t);
        t.QVMoveMnu(1); // next
        seen << key(t);
        // 2017-12-10 is the last of the 18 rows, so moving next again leaves the form as it is.
        t.QVMoveMnu(1); // past the last row: the screen stays
        seen << key(t);
        // Menu entry 2 jumps to the first row, 2016-1-8.
        t.QVMoveMnu(2); // first
        seen << key(t);

        // The selection list, filtered and chosen on its second row.
        FrameFixture::whileOpen<WQV00J0>([&](WQV00J0 &w) {
            type(w, "edtQVVC163", "2016");
            type(w, "edtQVVC164", "6");
            type(w, "edtQVVC166", "10");
            child<QPushButton>(w, "Btn_refresh")->click();
            // With year 2016, month 6 and group 10 typed, the list holds 10/07/2016, 10/01/2017,
            // 10/07/2017 and 10/01/2018, the periods 6 and 12 of both years for group 10.
            seen << column(w.panelGrid(), 3).join(',');
            // Row 1 is 10/01/2017, the period 2016-12-10, which the form then shows.
            w.panelGrid()->setCurrentRow(1);
            child<QPushButton>(w, "Btn_enter")->click();
        });
        t.QVMoveMnu(5);
        seen << key(t);

        // Closed without a choice: the first row of the table.
        FrameFixture::whileOpen<WQV00J0>(
            [](WQV00J0 &w) { child<QPushButton>(w, "Btn_cancel")->click(); });
        // Cancelling the selection list puts the form on the first row of the table, 2016-1-8, not
        // on the row it was showing.
        t.QVMoveMnu(5);
        seen << key(t);
    });
    TVENAGENTE::QVObjDsp(year, month, group);
    EXPECT_EQ(seen,
        (QStringList { "2017-12-9 09/01/2018", "2017-12-10 10/01/2018", "2017-12-10 10/01/2018",
            "2016-1-8 08/02/2016", "10/07/2016,10/01/2017,10/07/2017,10/01/2018",
            "2016-12-10 10/01/2017", "2016-1-8 08/02/2016" }));
}

TEST_F(DueDatePanelsTest, TheSelectionListFiltersAndHandsBackTheChosenKey)
{
    addDueDates();
    // A 19th row whose description is the only one with a "3": the generated ones run from
    // "1/2016" to "12/2017" using only the months 1, 6 and 12.
    addDueDate(2017, 3, 9, day(2017, 4, 10), "MES 3 ESPECIAL");
    struct Case
    {
        const char *what;
        std::function<void(WQV00J0 &)> filter;
        QStringList listed; // "year-month-group"
    };
    // An empty listed means every row is expected; the size and first key are then checked
    // separately.
    const Case cases[] = {
        { "nothing typed", [](WQV00J0 &) {}, {} },
        { "a description with a digit and %", [](WQV00J0 &w) { type(w, "edtQVVC167", "3%"); },
            { "2017-3-9" } },
        { "a date from which on", [](WQV00J0 &w) { type(w, "edtQVVC165", "09/01/2018"); },
            { "2017-12-9", "2017-12-10" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList listed;
        // The key starts at 5, 5, 5 so the values after the call can only come from the list.
        qint16 y = 5, m = 5, g = 5;
        FrameFixture::whileOpen<WQV00J0>([&](WQV00J0 &w) {
            c.filter(w);
            child<QPushButton>(w, "Btn_refresh")->click();
            const QStringList years = column(w.panelGrid(), 0), months = column(w.panelGrid(), 1),
                              groups = column(w.panelGrid(), 2);
            for (int r = 0; r < years.size(); ++r)
                listed << years[r] + "-" + months[r] + "-" + groups[r];
            child<QPushButton>(w, "Btn_enter")->click();
        });
        // Called after whileOpen has registered the callback; the list writes the chosen key into
        // y, m and g.
        WQV00J0::QVObjDsp(y, m, g);
        if (!c.listed.isEmpty()) {
            // With a filter, Btn_enter on the first row hands back the first key listed.
            EXPECT_EQ(listed, c.listed);
            EXPECT_EQ(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(g), c.listed.first());
        } else {
            // With nothing typed, all 18 generated rows plus the special one are listed, and
            // confirming on the first row hands back 2016-1-8.
            EXPECT_EQ(listed.size(), 19);
            EXPECT_EQ(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(g), "2016-1-8");
        }
    }

    // "Confirmar" applies a filter just typed before it reads the choice.
    {
        // Btn_enter is clicked with no refresh, so a key of 2017-3-9 proves the filter typed in
        // the description was applied before the choice was read.
        qint16 y = 0, m = 0, g = 0;
        FrameFixture::whileOpen<WQV00J0>([](WQV00J0 &w) {
            type(w, "edtQVVC167", "ESPECIAL");
            child<QPushButton>(w, "Btn_enter")->click();
        });
        WQV00J0::QVObjDsp(y, m, g);
        EXPECT_EQ(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(g), "2017-3-9");
    }

    // Closing without a choice, and confirming on an empty list, hand back 0, 0, 0.
    for (bool emptyList : { false, true }) {
        // Starting from 5, 5, 5 shows that both ways out write zeros rather than leaving the key
        // alone.
        qint16 y = 5, m = 5, g = 5;
        FrameFixture::whileOpen<WQV00J0>([&](WQV00J0 &w) {
            if (emptyList) {
                // No description contains NINGUNA, so the list is empty when the choice is read.
                type(w, "edtQVVC167", "NINGUNA");
                child<QPushButton>(w, "Btn_enter")->click();
            } else {
                // Escape closes the list without a choice.
                QTest::keyClick(&w, Qt::Key_Escape);
            }
        });
        WQV00J0::QVObjDsp(y, m, g);
        EXPECT_EQ(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(g), "0-0-0") << emptyList;
    }

    // A date the parser rejects.
    FrameFixture::whileOpen<WQV00J0>([](WQV00J0 &w) {
        type(w, "edtQVVC165", "31/02/2017");
        // No button is clicked: moving the focus out of the date box is what makes the list check
        // the date.
        child<QLineEdit>(w, "edtQVVC167")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    });
    qint16 y = 0, m = 0, g = 0;
    // Nothing is chosen here; the call only runs the list so the refusal message can be read.
    WQV00J0::QVObjDsp(y, m, g);
    EXPECT_EQ(frame.messages().texts(), QStringList { "Fecha inválida" });
    // The refusal carries the list's own title, Qv00J0, unlike the form's VenAgente.
    EXPECT_EQ(frame.messages().shown().value(0).title, "Qv00J0");
}
