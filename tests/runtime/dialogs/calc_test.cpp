/*
 * Tests the calculator in three layers. CalcEngine is driven key by key through run, Calc is a
 * non-modal window worked with mouse and keys, and PromptCalculator runs modally against a field
 * through modal::ScopedRunner. ScriptedMessages captures the error boxes the engine raises, so
 * tests can check their text, title, icon and buttons.
 */
#include "runtime/dialogs/calc.h"
#include "runtime/dialogs/calc_engine.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qvcalc_mod.h"
#include "runtime/settings/regional.h"
#include "support/scripted_messages.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Feeds blank-separated tokens: numbers key by key, the function names as their buttons.
void run(CalcEngine &e, const QString &tokens)
{
    // Tokens are split on blanks. "00" is sent as the ':' key and "BS" as a backspace character.
    // Any other token is typed one character at a time.
    for (const QString &t : tokens.split(u' ', Qt::SkipEmptyParts)) {
        if (t == u"(")
            e.openParen();
        else if (t == u")")
            e.closeParen();
        else if (t == u"=")
            e.equals();
        else if (t == u"C")
            e.clearEntry();
        else if (t == u"CE")
            e.clearAll();
        else if (t == u"M")
            e.memoryStore();
        else if (t == u"MR")
            e.memoryRecall();
        else if (t == u"+/-")
            e.negate();
        else if (t == u"BS")
            e.key(u'\b');
        else if (t == u"00")
            e.key(u':');
        else
            for (QChar c : t)
                e.key(c);
    }
}

struct Case
{
    const char *keys;
    const char *display;
};

TEST(CalcEngine, ComputesInTheOrderTyped)
{
    // The engine evaluates strictly left to right. A % after an operator takes that percentage of
    // the first operand, so 200 + 10 % shows 20 and = then adds it to give 220.
    const Case cases[] = {
        { "2 + 3 * 4 =", "20" }, // no precedence
        { "2 * ( 3 + 4 ) =", "14" },
        { "200 + 10 %", "20" },
        { "200 + 10 % =", "220" },
        { "2 + 3 =  . 5", "0.5" }, // a result, then ".", starts a new number
        { "1.5.5", "1.55" }, // a second point is ignored
        { "7 00", "700" },
        { "00", "0" }, // "00" only after a digit
        { "12 BS", "1" },
        { "1 BS", "0" },
        { "2 = BS", "0" }, // a result can be cut too
        { "9 + * 3 =", "27" }, // two operators in a row keep the last
        { "17 / 5 =", "3.4" },
        { "17 %", "0" }, // a percentage of nothing yet
        { "5 +/- * 3 =", "-15" },
        { "2 + ( ( 3 ) ) =", "5" },
        { "4 + 5 CE 3 =", "3" }, // CE forgets the waiting operation
        { "4 + 5 C 6 =", "10" }, // C only clears the entry
        { "0.1 + 0.2 =", "0.3" },
    };
    for (const Case &c : cases) {
        CalcEngine e;
        e.start(0);
        run(e, QString::fromLatin1(c.keys));
        EXPECT_EQ(e.display(), QString::fromLatin1(c.display)) << c.keys;
    }
}

TEST(CalcEngine, RemainderWorksOnRoundedWholeNumbers)
{
    ScriptedMessages msgs;
    EXPECT_EQ(CalcEngine::calcRes(17, 5, CalcEngine::Remainder), 2);
    EXPECT_EQ(CalcEngine::calcRes(-17, 5, CalcEngine::Remainder), -2);
    // Operands are rounded to whole numbers before the remainder is taken.
    EXPECT_EQ(CalcEngine::calcRes(7.6, 2.5, CalcEngine::Remainder), 0); // 8 mod 2
    // The divisor rounds to zero, which raises the only message seen across these four calls and
    // gives 0.
    EXPECT_EQ(CalcEngine::calcRes(7, 0.4, CalcEngine::Remainder), 0); // 0.4 rounds to 0
    EXPECT_EQ(msgs.texts(), QStringList { "División por cero" });
    // An unknown operation code returns the second value, 4.
    EXPECT_EQ(Calc::CalcRes(Variant(3.0), Variant(4.0), 99).toDouble(), 4); // unknown: the value
}

TEST(CalcEngine, DivisionByZeroIsShownAndGivesZero)
{
    ScriptedMessages msgs;
    CalcEngine e;
    e.start(0);
    run(e, QStringLiteral("7 / 0 ="));
    EXPECT_EQ(e.display(), QStringLiteral("0"));
    ASSERT_EQ(msgs.shown().size(), 1);
    EXPECT_EQ(msgs.shown()[0].text, QStringLiteral("División por cero"));
    EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("[Calculadora] ERROR"));
    EXPECT_EQ(msgs.shown()[0].icon, messages::Icon::Question);
    // After the error the engine keeps working from 0, so "+ 3 =" shows 3.
    run(e, QStringLiteral("+ 3 =")); // the calculation goes on
    EXPECT_EQ(e.display(), QStringLiteral("3"));
}

TEST(CalcEngine, TheEleventhParenthesisIsRefused)
{
    ScriptedMessages msgs;
    CalcEngine e;
    e.start(0);
    for (int i = 0; i < 10; ++i)
        e.openParen();
    EXPECT_TRUE(msgs.shown().isEmpty());
    // The eleventh level is refused with an OK-only message and the depth stays at 10. Closing two
    // levels afterwards leaves 8.
    e.openParen();
    EXPECT_EQ(e.depth(), 10);
    ASSERT_EQ(msgs.texts(), QStringList { "Sólo se admiten 10 niveles de paréntesis" });
    EXPECT_EQ(msgs.shown()[0].buttons, messages::Buttons::Ok);
    run(e, QStringLiteral("3 ) ) ="));
    EXPECT_EQ(e.depth(), 8);
    EXPECT_EQ(e.display(), QStringLiteral("3"));
}

TEST(CalcEngine, MemoryRecallShowsTheFieldValueWhateverTheRegionalSeparator)
{
    regional::ScopedSeparators comma({ u',', u'.' });
    CalcEngine e;
    // The start value is what MR recalls. It is shown with a point even under a comma decimal
    // separator, and M then replaces it with 1235.56.
    e.start(1234.56);
    e.memoryRecall();
    EXPECT_EQ(e.display(), QStringLiteral("1234.56"));
    run(e, QStringLiteral("+ 1 = M C MR"));
    EXPECT_EQ(e.display(), QStringLiteral("1235.56"));
}

TEST(CalcEngine, ReadsTheLeadingNumberOfTheDisplay)
{
    // Only the leading number counts: blanks, sign and exponent are read, a comma ends the number,
    // and empty text gives 0.
    EXPECT_EQ(CalcEngine::leadingNumber(QStringLiteral("(")), 0);
    EXPECT_EQ(CalcEngine::leadingNumber(QStringLiteral("0.")), 0);
    EXPECT_EQ(CalcEngine::leadingNumber(QStringLiteral(" -12.5abc")), -12.5);
    EXPECT_EQ(CalcEngine::leadingNumber(QStringLiteral("1E+20")), 1e20);
    EXPECT_EQ(CalcEngine::leadingNumber(QStringLiteral("1,5")), 1);
    EXPECT_EQ(CalcEngine::leadingNumber(QString()), 0);
}

// The window, shown without blocking.
class CalcWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is shown without a modal loop and the test waits until it is exposed, so the
        // clicks reach the buttons.
        calc.startOn(1234.56);
        calc.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    }
    void click(const char *name)
    {
        // ASSERT_NE inside this void helper only leaves the helper, so the test goes on after a
        // missing button.
        auto *b = calc.findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString shown() const
    {
        // Reads the Result label with its padding trimmed.
        return calc.findChild<QLabel *>(QStringLiteral("Result"))->text().trimmed();
    }

    Calc calc;
};

TEST_F(CalcWindow, ButtonsComputeWithTheMouse)
{
    click("Digit(2)");
    click("Operator(2)"); // *
    click("Macros(2)"); // (
    click("Digit(3)");
    click("Operator(0)"); // +
    click("Digit(4)");
    click("Macros(3)"); // )
    click("Macros(7)"); // =
    EXPECT_EQ(shown(), QStringLiteral("14"));
    click("Macros(5)"); // MR
    EXPECT_EQ(shown(), QStringLiteral("1234.56"));
    EXPECT_EQ(calc.findChild<QPushButton *>(QStringLiteral("Select"))->toolTip(),
        QStringLiteral("Seleccionar este Valor"));
}

TEST_F(CalcWindow, EnterNeverSelects)
{
    QTest::keyClicks(&calc, QStringLiteral("2+3*4"));
    // Return and Enter both act as "=" and never select, so the window stays open.
    QTest::keyClick(&calc, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("20"));
    EXPECT_TRUE(calc.isVisible());
    QTest::keyClick(&calc, Qt::Key_Enter);
    EXPECT_TRUE(calc.isVisible());

    // The Select button pressed without the mouse acts as "=" too.
    QTest::keyClicks(&calc, QStringLiteral("+1"));
    calc.findChild<QPushButton *>(QStringLiteral("Select"))->click();
    EXPECT_TRUE(calc.isVisible());
    // Pressing Select without the mouse computes like "=" and marks the window cancelled instead
    // of choosing the value.
    EXPECT_TRUE(calc.cancelled());
    EXPECT_EQ(shown(), QStringLiteral("21"));

    QTest::keyClick(&calc, Qt::Key_Escape); // "C", the window stays
    EXPECT_TRUE(calc.isVisible());
    EXPECT_EQ(shown(), QStringLiteral("0"));
}

TEST(CalcPrompt, SelectGivesTheResultOffAndCloseBoxKeepTheValue)
{
    struct Run
    {
        QStringList clicks;
        bool closeBox;
        double expected;
    };
    // Select returns the displayed result, while Cancel or the close box keep the field's starting
    // value. The field itself is set to the same value as the return.
    const Run runs[] = {
        { { "Macros(5)", "Operator(0)", "Digit(1)", "Macros(7)", "Select" }, false, 1235.56 },
        { { "Digit(9)", "Select" }, false, 9 },
        { { "Digit(9)", "Cancel" }, false, 1234.56 },
        { { "Digit(9)" }, true, 1234.56 },
    };
    for (const Run &r : runs) {
        // The lambda works the dialog the prompt opens and returns its result code as the outcome.
        modal::ScopedRunner runner([&](QDialog &d) {
            d.show();
            for (const QString &name : r.clicks)
                QTest::mouseClick(d.findChild<QPushButton *>(name), Qt::LeftButton);
            if (r.closeBox)
                d.close();
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        Variant field(QStringLiteral("1234.56"));
        const Variant result = QVCALC_MOD::PromptCalculator(field);
        EXPECT_DOUBLE_EQ(result.toDouble(), r.expected) << r.clicks.join(u',').toStdString();
        EXPECT_DOUBLE_EQ(field.toDouble(), r.expected);
    }
}

TEST(CalcPrompt, AnEmptyFieldReadsAsZero)
{
    modal::ScopedRunner runner([](QDialog &d) {
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Macros(5)")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Select")), Qt::LeftButton);
        return d.result();
    });
    // With an empty text field, MR recalls 0 and Select returns it.
    Variant field { QString() };
    EXPECT_EQ(QVCALC_MOD::PromptCalculator(field).toDouble(), 0);
}

} // namespace
