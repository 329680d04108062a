#include "frame/mainform.h"
#include "frame/workpanel.h"
#include "runtime/modal.h"
#include "support/frame_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class TestForm : public WorkPanel
{
public:
    TestForm()
        : WorkPanel(QStringLiteral("WTESTFORM"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : { "edtQVVNombre", "edtQVVNro", "edtQVVCuit", "edtQVVFecha" }) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            layout->addWidget(e);
            edits << e;
        }
        bindText(edits[0], &filter, QStringLiteral(">"), true);
        bindInteger(edits[1], &nro, 4, QStringLiteral("###0;-##0"));
        bindCurrency(edits[2], &cuit, 11, 0, QStringLiteral("##-########-0"));
        bindDate(edits[3], &fecha, QStringLiteral("dd/mm/yyyy"));
    }
    static void open() { Panel::openInstance<TestForm>({}, {}); }

    QList<QLineEdit *> edits;
    QString filter;
    qint64 nro = 0;
    Currency cuit;
    Date fecha = EmptyDate;
    int refreshes = 0;
    int starts = 0;

protected:
    void onStart() override
    {
        ++starts;
        nro = 12;
        cuit = Currency::fromInt(20111111112);
        fecha = *Date::fromYmd(2024, 3, 5);
    }
    void onRefresh() override { ++refreshes; }
};

} // namespace

TEST(WorkPanel, StartsRefreshesOnceAndShowsValuesByPicture)
{
    FrameFixture frame;
    TestForm::open();
    auto *p = Panel::openedInstance<TestForm>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->refreshes, 1);
    EXPECT_EQ(p->edits[1]->text(), "12");
    EXPECT_EQ(p->edits[2]->text(), "20-11111111-2");
    EXPECT_EQ(p->edits[3]->text(), "05/03/2024");
    // Nothing asked for a reload: no refresh.
    p->RefreshCycle();
    EXPECT_EQ(p->refreshes, 1);
    p->closePanel();
}

TEST(WorkPanel, FilterChangeReloadsAndEnterMovesOnAndRefreshes)
{
    FrameFixture frame;
    TestForm::open();
    auto *p = Panel::openedInstance<TestForm>();
    frame.main().activateWindow();
    p->edits[0]->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(p->edits[0], "pe");
    EXPECT_EQ(p->edits[0]->text(), "PE"); // ">" upper-cases while typing
    QTest::keyClick(p->edits[0], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(p->filter, "PE");
    EXPECT_EQ(p->refreshes, 2); // the Enter action reloaded for the changed filter
    EXPECT_TRUE(p->edits[1]->hasFocus());
    // Read back with the picture: a CUIT typed with its dashes.
    p->edits[2]->setFocus();
    QApplication::processEvents();
    p->edits[2]->setText("20-22222222-3");
    p->edits[3]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(p->cuit, Currency::fromInt(20222222223));
    // Numeric fields let no letters in.
    p->edits[1]->setFocus();
    p->edits[1]->clear();
    QTest::keyClicks(p->edits[1], "1a2");
    EXPECT_EQ(p->edits[1]->text(), "12");
    p->closePanel();
}

namespace {

// A panel that declares a save and a cancel button and a check on leaving its name field; it
// records what ran, in order.
class CheckedForm : public WorkPanel
{
public:
    CheckedForm()
        : WorkPanel(QStringLiteral("WTESTCHECKED"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        name = textField(QStringLiteral("edtQVVNombre"), 20, &nameValue);
        other = textField(QStringLiteral("edtQVVOtro"), 20, &otherValue);
        amount = numberField(QStringLiteral("edtQVVImporte"), 6, &amountValue, "#####0");
        filter = new QCheckBox(QStringLiteral("Filtro por Año"), this);
        save = addButton(QStringLiteral("Grabo"), saveAction([this] { ran << "save"; }));
        cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
        for (QWidget *w :
            std::initializer_list<QWidget *> { name, other, amount, filter, save, cancel })
            layout->addWidget(w);
        onLeave(name, [this] { ran << "check " + nameValue; });
    }
    static void open() { Panel::openInstance<CheckedForm>({}, {}); }

    QLineEdit *name;
    QLineEdit *other;
    QLineEdit *amount;
    QCheckBox *filter;
    QPushButton *save;
    QPushButton *cancel;
    QString nameValue, otherValue;
    qint32 amountValue = 0;
    QStringList ran;
};

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(WorkPanel, ALeftFieldIsCheckedOnceTheFocusSettlesAndBeforeAButtonButNotOnCancel)
{
    FrameFixture frame;
    frame.main().activateWindow();
    CheckedForm::open();
    auto *p = Panel::openedInstance<CheckedForm>();
    ASSERT_NE(p, nullptr);

    // Leaving for another field: the check runs once the focus has settled, with the value read.
    typeInto(p->name, "ANA");
    p->other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(p->ran, QStringList());
    QApplication::processEvents();
    EXPECT_EQ(p->ran, QStringList({ "check ANA" }));

    // A message box taking the focus is no leaving.
    p->ran.clear();
    typeInto(p->name, "B");
    p->other->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(p->ran, QStringList());

    // A button pressed before the check ran runs it first (entering a field selects its text).
    typeInto(p->name, "C");
    p->save->setFocus(Qt::MouseFocusReason);
    p->save->click();
    EXPECT_EQ(p->ran, QStringList({ "check C", "save" }));
    QApplication::processEvents();
    EXPECT_EQ(p->ran.size(), 2);

    // Cancel drops the waiting check and closes the panel.
    p->ran.clear();
    typeInto(p->name, "D");
    p->cancel->setFocus(Qt::MouseFocusReason);
    p->cancel->click();
    EXPECT_EQ(p->ran, QStringList());
    QApplication::processEvents();
    EXPECT_EQ(Panel::openedInstance<CheckedForm>(), nullptr);
}

TEST(WorkPanel, EscPressesTheCancelButtonOnlyWithoutModifiersAndWhenNoEventRuns)
{
    FrameFixture frame;
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        bool eventRunning;
        bool closes;
    };
    const Case cases[] = {
        { "plain Esc", Qt::NoModifier, false, true },
        { "keypad Esc", Qt::KeypadModifier, false, true },
        { "Ctrl+Esc", Qt::ControlModifier, false, false },
        { "Esc while an event runs", Qt::NoModifier, true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CheckedForm::open();
        auto *p = Panel::openedInstance<CheckedForm>();
        ASSERT_NE(p, nullptr);
        p->EventRunning = c.eventRunning;
        QTest::keyClick(p->other, Qt::Key_Escape, c.modifiers);
        p->EventRunning = false;
        QApplication::processEvents();
        EXPECT_EQ(Panel::openedInstance<CheckedForm>() == nullptr, c.closes);
        if (CheckedForm *left = Panel::openedInstance<CheckedForm>())
            left->closePanel();
        QApplication::processEvents();
    }
}

TEST(WorkPanel, EnterOnAFocusedButtonPressesItAndInAFieldMovesOn)
{
    FrameFixture frame;
    frame.main().activateWindow();
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        bool presses;
    };
    const Case cases[] = {
        { "Enter", Qt::NoModifier, true },
        { "keypad Enter", Qt::KeypadModifier, true },
        { "Ctrl+Enter", Qt::ControlModifier, false },
    };
    CheckedForm::open();
    auto *p = Panel::openedInstance<CheckedForm>();
    ASSERT_NE(p, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p->ran.clear();
        p->save->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(p->save, c.modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return,
            c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(p->ran, c.presses ? QStringList { "save" } : QStringList());
    }
    // In a field Enter moves on to the next control and presses nothing.
    p->ran.clear();
    typeInto(p->other, "X");
    QTest::keyClick(p->other, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(p->amount->hasFocus());
    EXPECT_EQ(p->ran, QStringList());
    // A check box is ticked with Space, not with Enter.
    p->filter->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(p->filter, Qt::Key_Return);
    EXPECT_FALSE(p->filter->isChecked());
    // The cancel button closes the panel.
    p->cancel->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(p->cancel, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Panel::openedInstance<CheckedForm>(), nullptr);
}

TEST(WorkPanel, ALockedFieldTakesNoFocusRunsNoCheckAndShowsNoSelection)
{
    FrameFixture frame;
    frame.main().activateWindow();
    CheckedForm::open();
    auto *p = Panel::openedInstance<CheckedForm>();
    ASSERT_NE(p, nullptr);
    // Locked while it has the focus (a form that locks its key once it has read the row): the
    // focus goes on to the next field, and leaving it is no leaving by the user.
    typeInto(p->name, "ANA");
    QApplication::processEvents();
    ASSERT_TRUE(p->name->hasSelectedText() || p->name->hasFocus());
    p->name->setReadOnly(true);
    QApplication::processEvents();
    EXPECT_TRUE(p->other->hasFocus());
    EXPECT_EQ(p->ran, QStringList());
    EXPECT_FALSE(p->name->hasSelectedText());
    EXPECT_EQ(p->name->focusPolicy(), Qt::NoFocus);
    // A click or a selection made by the program leaves it without focus and without a
    // highlighted selection.
    QTest::mouseClick(p->name, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(p->other->hasFocus());
    p->name->selectAll();
    EXPECT_FALSE(p->name->hasSelectedText());
    EXPECT_EQ(p->ran, QStringList());
    // Unlocked again, it takes the focus (its text selected, so typing replaces it) and its
    // check runs when it is left.
    p->name->setReadOnly(false);
    typeInto(p->name, "B");
    p->other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(p->ran, QStringList { "check B" });
    p->closePanel();
}

TEST(WorkPanel, ARightClickRunsTheLeftFieldsCheckBeforeTheCalculatorOpens)
{
    FrameFixture frame;
    frame.main().activateWindow();
    CheckedForm::open();
    auto *p = Panel::openedInstance<CheckedForm>();
    ASSERT_NE(p, nullptr);
    QStringList ranWhenTheCalculatorOpened;
    modal::ScopedRunner calculator([&](QDialog &) {
        ranWhenTheCalculatorOpened = p->ran;
        return int(QDialog::Rejected);
    });
    typeInto(p->name, "ANA");
    QTest::mouseClick(p->amount, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(ranWhenTheCalculatorOpened, QStringList { "check ANA" });
    EXPECT_EQ(p->ran, QStringList { "check ANA" });
    p->closePanel();
}
