/*
 * Tests the advance-payment panel WPAGOSADELANTADOS and its payment dialog WCARGAPAGO by driving
 * their widgets against a test database that holds one agent and one deed header. Each test builds
 * the deed with addDeed, then run() registers a script that FrameFixture runs while the panel is
 * open and returns the parameters the panel wrote back. Answers to questions are queued on
 * frame.messages() before the click that asks them, and shown() reads every message since the last
 * clear. PrintAnswers stands in for the print prompt and counts prompts, documents and titles.
 */
#include "presentation/wcargapago.h"
#include "presentation/wpagosadelantados.h"
#include "printout_fixture.h"
#include "support/frame_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace deed_rows;
using messages::Answer;

namespace {

// Looks up a line edit by object name among the panel's children; when none exists it records a
// non-fatal failure naming the widget and returns null.
QLineEdit *edit(QWidget &panel, const char *name)
{
    auto *e = panel.findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
}

// Same lookup as edit, for push buttons.
QPushButton *button(QWidget &panel, const char *name)
{
    auto *b = panel.findChild<QPushButton *>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Focusing first, and processing events, lets the field's focus handling run before the old text
// is selected and deleted by keystroke; an empty text then types nothing, leaving the field empty.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QApplication::processEvents();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Moving the focus away, then processing events, makes the field just left run its leave-time
// check, so its messages are already in shown() when the test reads them.
void leaveFor(QLineEdit *next)
{
    next->setFocus();
    QApplication::processEvents();
}

// True while Panel has an open instance of T, which is how the tests see whether a click closed a
// window.
template <class T> bool isOpen()
{
    return Panel::openedInstance<T>() != nullptr;
}

class AdvancePayments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The agent's MaeBolPago of 40 is the counter that the first test expects to become slip
        // 41.
        deed.ano = 2016;
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeNombre", "PEREZ JUAN" }, { "MaeBolPago", I(40) } });
    }

    // The deed with its slip (0 none) and payment date, and the panel's
    // parameters for it.
    WPAGOSADELANTADOSParams addDeed(int slip, Date paid = EmptyDate, Date due = tomorrow())
    {
        // The header carries the slip (0 for none), the payment date and a total of 321.5, which
        // the panel shows as "321.50".
        addHeader(tdb.db(), deed,
            { { "PCabBoleta", L(slip) }, { "PCabBolFPago", paid },
                { "PCabTotalSel", *Currency::fromText("321.5") } });
        // The same values go back in the order QVObjDsp takes them, so a test can change the due
        // date without touching the header.
        return { deed.agent, deed.ano, deed.bis, deed.nro, deed.pro, deed.sec, due, slip,
            *Currency::fromText("321.5"), paid };
    }

    // The default due date is the whole day after today, because a due date of today is refused
    // (see TheDueDateRuleRefusesOrSilentlyStops).
    static Date tomorrow() { return Date(double(Date::today().wholeDay() + 1)); }

    // Opens the panel and runs the script while it waits; returns the parameters
    // it gave back.
    WPAGOSADELANTADOSParams run(
        WPAGOSADELANTADOSParams p, std::function<void(WPAGOSADELANTADOS &)> script)
    {
        bool opened = false;
        // The script must be registered before QVObjDsp, since the panel opens and waits inside
        // that call; opened proves it ran at all.
        FrameFixture::whileOpen<WPAGOSADELANTADOS>([&](WPAGOSADELANTADOS &panel) {
            opened = true;
            script(panel);
        });
        // The fields of p are passed one by one so the panel can write into them, which is how
        // back.PCabBoleta becomes 41 in the first test.
        WPAGOSADELANTADOS::QVObjDsp(p.MaeAgente, p.PCabEsAno, p.PCabEsBis, p.PCabEsNro, p.PCabEsPro,
            p.PCabEsSec, p.DecFecVenc, p.PCabBoleta, p.PCabTotalSel, p.PCabBolFPago);
        EXPECT_TRUE(opened);
        return p;
    }

    // Reads the slip number stored on the deed's header row, as opposed to the number the panel
    // shows.
    qint64 storedSlip() { return headerField(tdb.db(), deed, "PCabBoleta").toInt64(); }
    QStringList shown() { return frame.messages().texts(); }

    TestDatabase tdb;
    FrameFixture frame;
    PrintAnswers print;
    Deed deed;
};

TEST_F(AdvancePayments, GenerateNumbersAndPrintsTheSlipOnce)
{
    const auto back = run(addDeed(0), [&](WPAGOSADELANTADOS &panel) {
        EXPECT_EQ(edit(panel, "edtQVVPcabesnro")->text(), "100");
        EXPECT_EQ(edit(panel, "edtQVVPcabtotalsel")->text(), "321.50");
        // Without a slip there is nothing to reprint or pay.
        EXPECT_FALSE(button(panel, "Btn_refresh3")->isEnabled());
        EXPECT_FALSE(button(panel, "Btn_pago")->isEnabled());

        // The Yes is queued before the click because the confirmation is asked during it; 40 from
        // MAESTRO plus one gives the 41 checked below.
        frame.messages().answer(Answer::Yes);
        button(panel, "Btn_refresh4")->click();
        EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::Confirm });
        EXPECT_EQ(storedSlip(), 41);
        EXPECT_EQ(print.documents, 1);
        ASSERT_TRUE(isOpen<WPAGOSADELANTADOS>());

        // A second press tells the number just given and asks nothing.
        frame.messages().clear();
        // Runs the generate action through its menu name, the same as a second press of
        // Btn_refresh4.
        panel.QVDspMnu("Boleta");
        EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::HasSlip + "41" });

        // The slip just given can be printed again and paid without reopening the panel.
        EXPECT_TRUE(button(panel, "Btn_refresh3")->isEnabled());
        EXPECT_TRUE(button(panel, "Btn_pago")->isEnabled());
        frame.messages().clear();
        frame.messages().answer(Answer::Yes);
        button(panel, "Btn_refresh3")->click();
        EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::ConfirmReprint });
        EXPECT_EQ(print.documents, 2);
    });
    EXPECT_EQ(back.PCabBoleta, 41);
    // One prompt for each of the two prints, both titled the same.
    EXPECT_EQ(print.promptTitles, (QStringList { "Pago Adelantado", "Pago Adelantado" }));
    if (pdftools::available()) {
        EXPECT_EQ(print.pdfText().count("321.50"), 4);
        if (pdftools::imagesAvailable()) {
            EXPECT_EQ(print.picturesPerPage("Logo22.jpg"), QList<int> { 2 }); // one a copy
        }
    }
}

TEST_F(AdvancePayments, TheDueDateRuleRefusesOrSilentlyStops)
{
    struct Case
    {
        const char *name;
        Date due;
        QStringList after; // messages after the question
    };
    // Today truncated to its whole day, so "today" matches the rule's day comparison exactly.
    const Date today = Date(double(Date::today().wholeDay()));
    for (const Case &c : { Case { "today", today, { WPAGOSADELANTADOS::TooLate } },
             Case { "past", Date(today.dayNumber() - 30), { WPAGOSADELANTADOS::TooLate } },
             Case { "none", EmptyDate, {} } }) {
        // Each case re-adds the same deed key, so the previous header is removed first.
        tdb.db().execute("DELETE FROM PERCABE");
        frame.messages().clear();
        run(addDeed(0, EmptyDate, c.due), [&](WPAGOSADELANTADOS &panel) {
            frame.messages().answer(Answer::Yes);
            button(panel, "Btn_refresh4")->click();
            EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::Confirm } + c.after) << c.name;
        });
        // In every case the question is answered Yes, yet no slip is stored.
        EXPECT_EQ(storedSlip(), 0) << c.name;
    }
    // A reprint after the due date is refused like a generation.
    tdb.db().execute("DELETE FROM PERCABE");
    frame.messages().clear();
    // A deed that already has slip 125 and is due today.
    run(addDeed(125, EmptyDate, today), [&](WPAGOSADELANTADOS &panel) {
        frame.messages().answer(Answer::Yes);
        button(panel, "Btn_refresh3")->click();
        EXPECT_EQ(shown(),
            (QStringList { WPAGOSADELANTADOS::ConfirmReprint, WPAGOSADELANTADOS::TooLate }));
        // A deed that has its slip is told so at once.
        frame.messages().clear();
        button(panel, "Btn_refresh4")->click();
        EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::HasSlip + "125" });
    });
    // No print prompt appears in any case of this test, refused or not.
    EXPECT_EQ(print.prompts, 0);
}

TEST_F(AdvancePayments, ThePaymentIsEnteredCheckedAndStored)
{
    run(addDeed(41), [&](WPAGOSADELANTADOS &panel) {
        // The dialog opens inside the Btn_pago click below, so its script is registered first.
        FrameFixture::whenOpen<WCARGAPAGO>([&](WCARGAPAGO &dialog) {
            EXPECT_EQ(edit(dialog, "edtQVVPcabboleta")->text(), "41");
            // All three missing: three messages, and the dialog stays.
            frame.messages().clear();
            button(dialog, "Grabo")->click();
            EXPECT_EQ(shown(),
                (QStringList {
                    WCARGAPAGO::DateMissing, WCARGAPAGO::NumberMissing, WCARGAPAGO::YearMissing }));
            ASSERT_TRUE(isOpen<WCARGAPAGO>());

            // An impossible date is refused and kept for correction; the focus goes back to it.
            frame.messages().clear();
            QLineEdit *date = edit(dialog, "edtQVVPcabbolfpago");
            // Day 45 and month 13 make the date impossible.
            typeInto(date, "45/13/2016");
            leaveFor(edit(dialog, "edtQVVPcabbolnliq"));
            ASSERT_EQ(shown(), QStringList { WCARGAPAGO::InvalidDate });
            EXPECT_EQ(frame.messages().shown().last().title, "CargaPago");
            EXPECT_EQ(date->text(), "45/13/2016");
            EXPECT_TRUE(date->hasFocus());
            // Grabar before it is corrected: refused again, nothing stored.
            frame.messages().clear();
            button(dialog, "Grabo")->click();
            EXPECT_EQ(shown(), QStringList { WCARGAPAGO::InvalidDate });
            ASSERT_TRUE(isOpen<WCARGAPAGO>());

            // Emptied and left: said at once, and the focus moves on.
            frame.messages().clear();
            typeInto(date, "");
            leaveFor(edit(dialog, "edtQVVPcabbolnliq"));
            EXPECT_EQ(shown(), QStringList { WCARGAPAGO::DateMissing });

            frame.messages().clear();
            typeInto(date, "05/03/2016");
            // A negative settlement number is accepted by the dialog and stored as -5.
            typeInto(edit(dialog, "edtQVVPcabbolnliq"), "-5");
            typeInto(edit(dialog, "edtQVVPcabbolaliq"), "2016");
            button(dialog, "Grabo")->click();
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
            EXPECT_FALSE(isOpen<WCARGAPAGO>());
        });
        // Yes to the payment question opens the dialog; once it saves, the panel closes too.
        frame.messages().answer(Answer::Yes);
        button(panel, "Btn_pago")->click();
        EXPECT_FALSE(isOpen<WPAGOSADELANTADOS>());
    });
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabBolFPago").toDate(), *Date::fromYmd(2016, 3, 5));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabBolNLiq").toInt64(), -5);
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabBolALiq").toInt64(), 2016);
}

TEST_F(AdvancePayments, NoToThePaymentClosesAndAPaidSlipIsTold)
{
    run(addDeed(41), [&](WPAGOSADELANTADOS &panel) {
        frame.messages().answer(Answer::No);
        button(panel, "Btn_pago")->click();
        EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::ConfirmPayment });
        EXPECT_FALSE(isOpen<WPAGOSADELANTADOS>());
    });
    EXPECT_TRUE(headerField(tdb.db(), deed, "PCabBolFPago").toDate().isEmpty());

    tdb.db().execute("DELETE FROM PERCABE");
    frame.messages().clear();
    // An already paid slip; the date is shown as dd/MM/yy and the panel stays open.
    run(addDeed(41, *Date::fromYmd(2016, 3, 5)), [&](WPAGOSADELANTADOS &panel) {
        panel.QVDspMnu("CargaPago");
        EXPECT_EQ(shown(), QStringList { WPAGOSADELANTADOS::HasPayment + "05/03/16" });
        EXPECT_TRUE(isOpen<WPAGOSADELANTADOS>());
    });
}

TEST_F(AdvancePayments, CancellingThePaymentDialogStoresNothing)
{
    run(addDeed(41), [&](WPAGOSADELANTADOS &panel) {
        FrameFixture::whenOpen<WCARGAPAGO>([&](WCARGAPAGO &dialog) {
            typeInto(edit(dialog, "edtQVVPcabbolfpago"), "05/03/2016");
            typeInto(edit(dialog, "edtQVVPcabbolnliq"), "12");
            // Cancel is pressed with a date and number already typed; neither reaches the header.
            button(dialog, "Btn_cancel")->click();
        });
        frame.messages().answer(Answer::Yes);
        button(panel, "Btn_pago")->click();
        EXPECT_FALSE(isOpen<WPAGOSADELANTADOS>());
    });
    EXPECT_TRUE(headerField(tdb.db(), deed, "PCabBolFPago").toDate().isEmpty());
}

TEST(DaysLeft, CountsWholeDaysBeyondTheIntegerRange)
{
    const Date today = *Date::fromYmd(2016, 3, 10);
    // The result is the number of whole days from today to the due date: one for tomorrow, zero
    // for today.
    EXPECT_EQ(WPAGOSADELANTADOS::daysLeft(*Date::fromYmd(2016, 3, 11), today), 1);
    EXPECT_EQ(WPAGOSADELANTADOS::daysLeft(today, today), 0);
    EXPECT_EQ(WPAGOSADELANTADOS::daysLeft(*Date::fromYmd(2200, 1, 1), today), 67136);
}

} // namespace
