/*
 * Tests the new-declaration dialog end to end, over the panels fixture. Each test seeds due dates
 * and DECLARA rows, opens the dialog for an agent through inDialog, and types or clicks as a clerk
 * would. It then checks the messages shown and the rows written. The period check must show the
 * sequence number and due date, offer a rectification for an existing period, and close the dialog
 * when no due date is found. Changing the year or month after the check starts again from sequence
 * 0. The last test calls new_declaration::checkPeriod and save directly, with no dialog.
 */
#include "agents/whole_cells.h"
#include "declarations/new_declaration.h"
#include "declarations/wnuevadecla.h"
#include "panels_fixture.h"

using namespace panels_test;

namespace {

// Gives each test the seeded agents S-1 and S-2, both with due day 9, plus the scripted messages
// of PanelsTest.
class NewDeclarationTest : public PanelsTest
{
protected:
    // Opens the dialog for S-1 and runs the steps inside it.
    void inDialog(
        std::function<void(WNUEVADECLA &)> steps, const QString &code = QStringLiteral("S-1"))
    {
        // The steps are handed over before the dialog is opened, so that they run while QVObjDsp
        // is showing it.
        FrameFixture::whileOpen<WNUEVADECLA>(std::move(steps));
        QString agent = code;
        // QVObjDsp takes the agent code by reference, and the check below expects it back
        // unchanged.
        WNUEVADECLA::QVObjDsp(agent);
        EXPECT_EQ(agent, code);
    }
    // Types the year and then the month, each followed by Tab, so that each field's check runs in
    // the order a clerk would trigger it.
    static void period(WNUEVADECLA &d, const QString &year, const QString &month)
    {
        typeAndTab(&d, "edtQVVDecano", year);
        typeAndTab(&d, "edtQVVDecmes", month);
    }
};

} // namespace

TEST_F(NewDeclarationTest, ANewPeriodShowsItsDueDateAndGraboCreatesTheOriginal)
{
    // Due date for 2016/03 with day 9, which is the MaeDia of the seeded agents.
    dueDate(2016, 3, *Date::fromYmd(2016, 4, 11));
    bool closedBySave = false;
    inDialog([&](WNUEVADECLA &d) {
        // MAESTRO holds "Perez Juan", and the dialog shows it upper-cased.
        EXPECT_EQ(fieldText(&d, "edtQVA7"), "PEREZ JUAN");
        EXPECT_EQ(fieldText(&d, "edtQVA4"), "S-1");
        period(d, "2016", "3");
        // With no DECLARA row for 2016/03 the sequence is 0, and the due date comes from VENAGENTE
        // as dd/MM/yyyy.
        EXPECT_EQ(fieldText(&d, "edtQVVDecsec"), "0");
        EXPECT_EQ(fieldText(&d, "edtQVVVenfecha"), "11/04/2016");
        click(&d, "Grabo");
        // Read inside the steps, right after the click, to check that saving itself closed the
        // dialog.
        closedBySave = Panel::openedInstance<WNUEVADECLA>() == nullptr;
    });
    EXPECT_TRUE(closedBySave);
    EXPECT_TRUE(shown().isEmpty());
    // The period text is year/two-digit month-sequence, so 2016, 3 and 0 give "2016/03-0".
    EXPECT_EQ(declarationField(2016, 3, 0, "DecPeriodo").toText(), "2016/03-0");
    EXPECT_EQ(declarationField(2016, 3, 0, "DecFecVenc").toDate(), *Date::fromYmd(2016, 4, 11));
}

TEST_F(NewDeclarationTest, AnAgentsNameOfTheWidestCapitalsShowsWhole)
{
    // Forty repeats of each of these wide capitals test that the name field is wide enough for the
    // longest name.
    const QList<QChar> letters { u'W', u'M', u'Ñ' };
    for (int i = 0; i < letters.size(); ++i) {
        // Codes S-3, S-4 and S-5, clear of the seeded S-1 and S-2.
        const QString code = QStringLiteral("S-%1").arg(i + 3);
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", code }, { "MaeNombre", QString(40, letters[i]) },
                { "MaeDia", I(9) } });
        inDialog(
            [&](WNUEVADECLA &d) {
                auto *name = child<QLineEdit>(&d, "edtQVA7");
                EXPECT_EQ(name->text(), QString(40, letters[i]));
                expectShownWhole(*name);
                // The code beside it, and everything inside the dialog.
                auto *agentCode = child<QLineEdit>(&d, "edtQVA4");
                EXPECT_EQ(agentCode->text().trimmed(), code);
                // Maps each widget into dialog coordinates, so widgets with different parents can
                // be compared.
                const auto placed
                    = [&d](QWidget *w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
                // The name must end left of the agent code, so the two fields never overlap.
                EXPECT_LT(placed(name).right(), placed(agentCode).left());
                for (QWidget *w : { static_cast<QWidget *>(name), static_cast<QWidget *>(agentCode),
                         d.findChild<QWidget *>(QStringLiteral("Grabo")) })
                    EXPECT_TRUE(d.rect().contains(placed(w))) << w->objectName().toStdString();
            },
            code);
    }
}

TEST_F(NewDeclarationTest, YearTabMonthTabThenEnterCreatesIt)
{
    dueDate(2016, 3, *Date::fromYmd(2016, 4, 11));
    QString focusAfterMonth;
    bool closedByEnter = false;
    inDialog([&](WNUEVADECLA &d) {
        // As the clerk types: the dialog opens on the year, Tab goes from field to field.
        auto *year = child<QLineEdit>(&d, "edtQVVDecano");
        // Starts on the year field, as the dialog does; processing events lets the focus settle
        // before typing.
        year->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Keys go to whatever widget has focus, so the test follows the dialog's real tab order
        // rather than naming fields.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2016"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        // Events are processed twice, as typeAndTab does, before the focus is read.
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        focusAfterMonth = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedByEnter = Panel::openedInstance<WNUEVADECLA>() == nullptr;
    });
    // Tab after the month must land on Grabo, which is why Return then saves.
    EXPECT_EQ(focusAfterMonth, "Grabo");
    EXPECT_TRUE(closedByEnter);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(declarationField(2016, 3, 0, "DecPeriodo").toText(), "2016/03-0");
}

TEST_F(NewDeclarationTest, AnExistingPeriodOffersTheNextRectificationWhichCopiesTheDeeds)
{
    dueDate(2016, 3, *Date::fromYmd(2016, 4, 11));
    // Sequences 0 and 1 exist, so the next rectification must be 2.
    declaration(2016, 3, 0);
    declaration(2016, 3, 1);
    // A deed header on sequence 1; the rectification must copy it to sequence 2.
    Deed d;
    d.ano = 2016;
    d.sec = 1;
    insert(tdb.db(), "PERCABE",
        d.key() + Row { { "DecAno", I(2016) }, { "DecMes", I(3) }, { "DecSec", I(1) } });
    // Answers Yes to the rectification prompt.
    frame.messages().answer(messages::Answer::Yes);
    inDialog([&](WNUEVADECLA &dialog) {
        period(dialog, "2016", "3");
        EXPECT_EQ(fieldText(&dialog, "edtQVVDecsec"), "2");
        EXPECT_EQ(fieldText(&dialog, "edtQVVVenfecha"), "11/04/2016");
        click(&dialog, "Grabo");
    });
    EXPECT_EQ(shown(), QStringList { "Ya existe Periodo!. Genera Rectificativa?" });
    EXPECT_TRUE(hasDeclaration(2016, 3, 2));
    EXPECT_TRUE(hasHeader(tdb.db(), d.withSec(2)));
}

TEST_F(NewDeclarationTest, DecliningTheRectificationCreatesNothing)
{
    dueDate(2016, 3, *Date::fromYmd(2016, 4, 11));
    declaration(2016, 3, 0);
    // Answering No shows the prompt and then "Ya existe Periodo!", and writes no sequence 1.
    frame.messages().answer(messages::Answer::No);
    inDialog([&](WNUEVADECLA &d) {
        period(d, "2016", "3");
        click(&d, "Grabo");
    });
    EXPECT_EQ(shown(),
        (QStringList { "Ya existe Periodo!. Genera Rectificativa?", "Ya existe Periodo!" }));
    EXPECT_FALSE(hasDeclaration(2016, 3, 1));
}

TEST_F(NewDeclarationTest, WithoutADueDateTheDialogClosesAndCreatesNothing)
{
    // A new period, and the rectification of an existing one, stop alike.
    struct Case
    {
        int month;
        bool exists;
    } cases[] = { { 13, false }, { 5, true } };
    for (const Case &c : cases) {
        if (c.exists) {
            declaration(2018, c.month, 0);
            frame.messages().answer(messages::Answer::Yes);
        }
        bool closedByCheck = false;
        inDialog([&](WNUEVADECLA &d) {
            period(d, "2018", QString::number(c.month));
            // The dialog closes during the month's check, with no click on Grabo.
            closedByCheck = Panel::openedInstance<WNUEVADECLA>() == nullptr;
        });
        EXPECT_TRUE(closedByCheck) << c.month;
        QStringList expected { "No encuentra Fecha Vencimiento!",
            "Actualize Tabla de Fechas Vencimiento!" };
        if (c.exists)
            expected.prepend("Ya existe Periodo!. Genera Rectificativa?");
        EXPECT_EQ(shown(), expected) << c.month;
        // The rectification case would have written sequence 1; the new period, sequence 0.
        EXPECT_FALSE(hasDeclaration(2018, c.month, c.exists ? 1 : 0)) << c.month;
    }
}

TEST_F(NewDeclarationTest, AYearOrMonthChangedAfterTheCheckIsCheckedAgainFromSequenceZero)
{
    dueDate(2016, 3, *Date::fromYmd(2016, 4, 11));
    dueDate(2017, 3, *Date::fromYmd(2017, 4, 10));
    dueDate(2016, 4, *Date::fromYmd(2016, 5, 10));
    declaration(2016, 3, 0);
    // 2016/03 exists and its rectification is prepared; then the clerk corrects one box.
    const struct
    {
        const char *box;
        const char *typed;
        int year, month;
        const char *dueText;
        Date due;
    } cases[] = {
        { "edtQVVDecano", "2017", 2017, 3, "10/04/2017", *Date::fromYmd(2017, 4, 10) },
        { "edtQVVDecmes", "4", 2016, 4, "10/05/2016", *Date::fromYmd(2016, 5, 10) },
    };
    // Each case corrects either the year or the month to a period with a due date and no
    // declaration.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        frame.messages().answer(messages::Answer::Yes);
        inDialog([&](WNUEVADECLA &d) {
            period(d, "2016", "3");
            // The Yes answer prepared rectification 1 of 2016/03.
            EXPECT_EQ(fieldText(&d, "edtQVVDecsec"), "1");
            typeAndTab(&d, c.box, QString::fromLatin1(c.typed));
            // After the correction the sequence goes back to 0, and the due date follows the new
            // period.
            EXPECT_EQ(fieldText(&d, "edtQVVDecsec"), "0");
            EXPECT_EQ(fieldText(&d, "edtQVVVenfecha"), c.dueText);
            click(&d, "Grabo");
        });
        EXPECT_EQ(shown(), QStringList { "Ya existe Periodo!. Genera Rectificativa?" });
        EXPECT_TRUE(hasDeclaration(c.year, c.month, 0));
        EXPECT_FALSE(hasDeclaration(c.year, c.month, 1));
        // No rectification of the first period is left behind.
        EXPECT_FALSE(hasDeclaration(2016, 3, 1));
        EXPECT_EQ(declarationField(c.year, c.month, 0, "DecFecVenc").toDate(), c.due);
    }
}

TEST_F(NewDeclarationTest, CancelAndAnUncheckedSaveCreateNothing)
{
    // Cancel closes with no message.
    inDialog([](WNUEVADECLA &d) { click(&d, "Btn_cancel"); });
    // Grabo with no checked period shows "Ya existe Periodo!" and writes nothing.
    inDialog([](WNUEVADECLA &d) { click(&d, "Grabo"); });
    EXPECT_EQ(shown(), QStringList { "Ya existe Periodo!" });
    EXPECT_TRUE(rowsOf(tdb.db(), "DECLARA").isEmpty());
}

TEST_F(NewDeclarationTest, ATenthRectificationIsRefusedAtTheCheck)
{
    dueDate(2016, 3, *Date::fromYmd(2016, 4, 11));
    // Ten declarations, sequences 0 through 9.
    for (int sec = 0; sec <= 9; ++sec)
        declaration(2016, 3, sec);
    new_declaration::Period p;
    p.agent = QStringLiteral("S-1");
    p.Decano = 2016;
    p.Decmes = 3;
    frame.messages().answer(messages::Answer::Yes);
    // With sequences up to 9 taken, the check refuses even after a Yes answer, and save then
    // fails.
    EXPECT_EQ(new_declaration::checkPeriod(p, [] {}), new_declaration::Check::NotReady);
    EXPECT_FALSE(new_declaration::save(p, [] {}));
    const QStringList told = shown();
    ASSERT_FALSE(told.isEmpty());
    // Only the last message is checked, so earlier prompts do not matter.
    EXPECT_EQ(told.last(), "Ya existe Periodo!");
    EXPECT_FALSE(hasDeclaration(2016, 3, 10));
}
