#include "frame/mainform.h"
#include "frame/workpanel.h"
#include "runtime/dialogs/modal.h"
#include "runtime/settings/regional.h"
#include "support/frame_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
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
    ASSERT_NE(p, nullptr);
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

TEST(WorkPanel, ATextThatIsNoDateStaysAsTypedUntilTheVariableTakesADate)
{
    FrameFixture frame;
    TestForm::open();
    auto *p = Panel::openedInstance<TestForm>();
    ASSERT_NE(p, nullptr);
    frame.main().activateWindow();
    p->edits[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    p->edits[3]->selectAll();
    QTest::keyClicks(p->edits[3], "31/02/2024");
    ASSERT_EQ(p->edits[3]->text(), "31/02/2024");
    p->edits[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(p->fecha.isEmpty());
    EXPECT_TRUE(p->hasRefusedField());
    // Shown again (a refresh, a redisplay after a message): still what was typed.
    p->display();
    p->refresh();
    EXPECT_EQ(p->edits[3]->text(), "31/02/2024");
    // The program gives the field a date: that date shows, and the refusal is over.
    p->fecha = *Date::fromYmd(2024, 2, 29);
    p->display();
    EXPECT_EQ(p->edits[3]->text(), "29/02/2024");
    EXPECT_FALSE(p->hasRefusedField());
    p->closePanel();
}

namespace {

// A panel that refuses invalid dates: a date field with a check of its own on leaving, another
// field and a save; it records what ran.
class DatedForm : public WorkPanel
{
public:
    DatedForm()
        : WorkPanel(QStringLiteral("WTESTDATED"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        date = dateField(QStringLiteral("edtQVVFecha"), &dateValue, QStringLiteral("dd/mm/yyyy"));
        other = textField(QStringLiteral("edtQVVOtro"), 20, &otherValue);
        save = addButton(QStringLiteral("Grabo"), saveAction([this] { ran << "save " + shown(); }));
        for (QWidget *w : std::initializer_list<QWidget *> { date, other, save })
            layout->addWidget(w);
        setDateRefusalTitle(QStringLiteral("Prueba"));
        onLeave(date, [this] { ran << "check " + shown(); });
    }
    static void open() { Panel::openInstance<DatedForm>({}, {}); }
    QString shown() const { return dateValue.isEmpty() ? "-" : dateValue.toIso(); }

    QLineEdit *date;
    QLineEdit *other;
    QPushButton *save;
    Date dateValue = EmptyDate;
    QString otherValue;
    QStringList ran;
};

} // namespace

TEST(WorkPanel, ADateThatIsNoneIsRefusedOnLeavingAndAtSaveAndKeepsItsTextAndTheFocus)
{
    FrameFixture frame;
    frame.main().activateWindow();
    DatedForm::open();
    auto *p = Panel::openedInstance<DatedForm>();
    ASSERT_NE(p, nullptr);
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList ran; // what the panel ran
        int refusals; // "Fecha inválida" shown
        QString text; // the date box afterwards
        bool focusOnDate;
    };
    const auto leaveFor = [](QWidget *w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    const Step steps[] = {
        { "typed and left",
            [&] {
                typeInto(p->date, "31/02/2017");
                leaveFor(p->other);
            },
            {}, 1, "31/02/2017", true },
        { "Grabar clicked with nothing corrected",
            [&] { QTest::mouseClick(p->save, Qt::LeftButton); }, {}, 1, "31/02/2017", true },
        { "Grabar pressed from the field itself", [&] { p->save->click(); }, {}, 1, "31/02/2017",
            true },
        { "shown again by the panel", [&] { p->display(); }, {}, 0, "31/02/2017", true },
        { "corrected and saved",
            [&] {
                QTest::keyClick(p->date, Qt::Key_Home);
                QTest::keyClick(p->date, Qt::Key_Delete);
                QTest::keyClick(p->date, Qt::Key_Delete);
                QTest::keyClicks(p->date, "28");
                QTest::mouseClick(p->save, Qt::LeftButton);
            },
            { "check 2017-02-28", "save 2017-02-28" }, 0, "28/02/2017", false },
        { "emptied and left: no date, no refusal",
            [&] {
                typeInto(p->date, "");
                QTest::keyClick(p->date, Qt::Key_Delete);
                leaveFor(p->other);
            },
            { "check -" }, 0, "", false },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        p->ran.clear();
        frame.messages().clear();
        s.act();
        QApplication::processEvents();
        EXPECT_EQ(p->ran, s.ran);
        EXPECT_EQ(frame.messages().texts(), QStringList(s.refusals, "Fecha inválida"));
        for (const messages::Message &m : frame.messages().shown())
            EXPECT_EQ(m.title, "Prueba");
        EXPECT_EQ(p->date->text(), s.text);
        EXPECT_EQ(QApplication::focusWidget() == p->date, s.focusOnDate);
    }
    p->closePanel();
}

namespace {

// A panel with an amount, a count and a save: how any number field refuses what it cannot take.
class AmountForm : public WorkPanel
{
public:
    AmountForm()
        : WorkPanel(QStringLiteral("WTESTAMOUNT"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        amount = moneyField(QStringLiteral("edtQVVImporte"), 10, &amountValue, 10, 2,
            QStringLiteral("######0.00;-#####0.00"));
        count = numberField(QStringLiteral("edtQVVCant"), 3, &countValue, QStringLiteral("##0"));
        save = addButton(QStringLiteral("Grabo"), saveAction([this] { ++saves; }));
        cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
        for (QWidget *w : std::initializer_list<QWidget *> { amount, count, save, cancel })
            layout->addWidget(w);
        setFieldCaption(amount, [] { return QStringLiteral("Importe"); });
        refuseNegative(count);
        onLeave(amount, [this] { checked << amountValue; });
    }
    static void open() { Panel::openInstance<AmountForm>({}, {}); }

    QLineEdit *amount, *count;
    QPushButton *save, *cancel;
    Currency amountValue = Currency::fromInt(5);
    qint16 countValue = 2;
    int saves = 0;
    QList<Currency> checked; // the amounts its leave check saw
};

void leaveFor(QWidget *next)
{
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

} // namespace

TEST(WorkPanel, ANumberFieldRefusesTextItCannotTakeKeepsItAndHoldsEveryEventButCancel)
{
    regional::ScopedSeparators point({ QLatin1Char('.'), QLatin1Char(',') });
    FrameFixture frame;
    frame.main().activateWindow();
    AmountForm::open();
    auto *p = Panel::openedInstance<AmountForm>();
    ASSERT_NE(p, nullptr);
    const struct
    {
        QLineEdit *field;
        const char *typed;
        const char *message;
    } refused[] = {
        { p->amount, "150.000,50", "Importe: \"150.000,50\" no es un número." },
        { p->amount, "10000000", "Importe: el valor no puede ser mayor que 9999999.99." },
        { p->amount, "-1000000", "Importe: el valor no puede ser menor que -999999.99." },
        // Without a caption, and negative where the field takes none.
        { p->count, "-1", "El valor no puede ser negativo." },
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        frame.messages().clear();
        typeInto(r.field, QString());
        r.field->selectAll();
        QTest::keyClicks(r.field, QString::fromLatin1(r.typed));
        leaveFor(r.field == p->amount ? p->count : p->amount);
        EXPECT_EQ(frame.messages().texts(), QStringList { QString::fromUtf8(r.message) });
        EXPECT_EQ(r.field->text(), QString::fromLatin1(r.typed));
        EXPECT_TRUE(r.field->hasFocus());
        EXPECT_EQ(p->amountValue, Currency::fromInt(5));
        EXPECT_EQ(p->countValue, 2);
        // Enter tells it again and keeps the focus; a button tells it and does not run.
        frame.messages().clear();
        QTest::keyClick(r.field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(frame.messages().texts(), QStringList { QString::fromUtf8(r.message) });
        EXPECT_TRUE(r.field->hasFocus());
        frame.messages().clear();
        p->save->click();
        QApplication::processEvents();
        EXPECT_EQ(frame.messages().texts(), QStringList { QString::fromUtf8(r.message) });
        EXPECT_EQ(p->saves, 0);
        // Corrected, it is taken and the button runs.
        r.field->selectAll();
        QTest::keyClicks(r.field, QStringLiteral("7"));
        leaveFor(r.field == p->amount ? p->count : p->amount);
        p->amountValue = Currency::fromInt(5);
        p->countValue = 2;
    }
    // The leave check saw only the amounts that were taken.
    EXPECT_FALSE(p->checked.isEmpty());
    for (const Currency &c : std::as_const(p->checked))
        EXPECT_EQ(c, Currency::fromInt(7));

    frame.messages().clear();
    p->save->click();
    EXPECT_EQ(p->saves, 1);

    // Cancel still closes the panel while a text stands refused.
    typeInto(p->amount, QString());
    p->amount->selectAll();
    QTest::keyClicks(p->amount, QStringLiteral("1..2"));
    leaveFor(p->count);
    p->cancel->click();
    QApplication::processEvents();
    EXPECT_EQ(Panel::openedInstance<AmountForm>(), nullptr);
}

namespace {

// A panel with a date, an amount, a look-up button, a save and a cancel: one rule for every text
// a field cannot take, whatever its kind.
class RefusingForm : public WorkPanel
{
public:
    RefusingForm()
        : WorkPanel(QStringLiteral("WTESTREFUSING"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        date = dateField(QStringLiteral("edtQVVFecha"), &dateValue, QStringLiteral("dd/mm/yyyy"));
        amount = moneyField(QStringLiteral("edtQVVImporte"), 10, &amountValue, 10, 2,
            QStringLiteral("######0.00;-#####0.00"));
        search
            = addButton(QStringLiteral("Btn_buscar"), { .handler = [this] { ran << "search"; } });
        save = addButton(QStringLiteral("Grabo"), saveAction([this] { ran << "save"; }));
        cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
        for (QWidget *w : std::initializer_list<QWidget *> { date, amount, search, save, cancel })
            layout->addWidget(w);
        setDateRefusalTitle(QStringLiteral("Prueba"));
        setFieldCaption(amount, [] { return QStringLiteral("Importe"); });
    }
    static void open() { Panel::openInstance<RefusingForm>({}, {}); }

    QLineEdit *date, *amount;
    QPushButton *search, *save, *cancel;
    Date dateValue = EmptyDate;
    Currency amountValue = Currency::fromInt(5);
    QStringList ran;
};

} // namespace

TEST(WorkPanel, ARefusedTextOfAnyKindHoldsEveryUserEventButCancelUntilItIsCorrected)
{
    regional::ScopedSeparators point({ QLatin1Char('.'), QLatin1Char(',') });
    FrameFixture frame;
    frame.main().activateWindow();
    int prompts = 0; // calculators and calendars opened
    modal::ScopedRunner prompt([&](QDialog &) {
        ++prompts;
        return int(QDialog::Rejected);
    });
    const struct
    {
        const char *kind;
        QLineEdit *RefusingForm::*field;
        QLineEdit *RefusingForm::*other;
        const char *typed;
        const char *message;
        const char *title;
        messages::Icon icon;
        std::function<void(RefusingForm &)> programSets; // the program gives the field a value
        const char *shownAfter;
    } cases[] = {
        { "date", &RefusingForm::date, &RefusingForm::amount, "31/02/2017", "Fecha inválida",
            "Prueba", messages::Icon::None,
            [](RefusingForm &p) { p.dateValue = *Date::fromYmd(2017, 2, 28); }, "28/02/2017" },
        { "number", &RefusingForm::amount, &RefusingForm::date, "1..2",
            "Importe: \"1..2\" no es un número.", "", messages::Icon::Information,
            [](RefusingForm &p) { p.amountValue = Currency::fromInt(8); }, "8.00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        RefusingForm::open();
        RefusingForm *p = Panel::openedInstance<RefusingForm>();
        ASSERT_NE(p, nullptr);
        QLineEdit *field = p->*c.field;
        QLineEdit *other = p->*c.other;
        const auto toldOnce = [&] {
            QApplication::processEvents();
            EXPECT_EQ(frame.messages().texts(), QStringList { QString::fromUtf8(c.message) });
            if (!frame.messages().shown().isEmpty()) {
                EXPECT_EQ(frame.messages().shown().first().title, QString::fromUtf8(c.title));
                EXPECT_EQ(frame.messages().shown().first().icon, c.icon);
            }
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(field->hasFocus());
            frame.messages().clear();
        };
        frame.messages().clear();
        typeInto(field, QString());
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        leaveFor(other);
        toldOnce();
        // Another action, by mouse or from the field itself: told again, and it does not run.
        QTest::mouseClick(p->search, Qt::LeftButton);
        toldOnce();
        p->search->click();
        toldOnce();
        QTest::keyClick(field, Qt::Key_Return);
        toldOnce();
        // A prompt on another field waits for the correction too.
        QTest::mouseClick(other, Qt::RightButton);
        toldOnce();
        EXPECT_EQ(prompts, 0);
        EXPECT_EQ(p->ran, QStringList());
        // The program gives the variable a value: it shows, and the refusal is over.
        c.programSets(*p);
        p->display();
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shownAfter));
        EXPECT_FALSE(p->hasRefusedField());
        p->search->click();
        EXPECT_EQ(p->ran, QStringList { "search" });
        EXPECT_TRUE(frame.messages().texts().isEmpty());
        // Refused again: a cancel still closes the panel.
        typeInto(field, QString());
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        leaveFor(other);
        frame.messages().clear();
        p->cancel->click();
        QApplication::processEvents();
        EXPECT_TRUE(frame.messages().texts().isEmpty());
        EXPECT_EQ(Panel::openedInstance<RefusingForm>(), nullptr);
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
