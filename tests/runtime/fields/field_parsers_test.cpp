/*
 * Tests the field parsers that turn typed text into whole, currency, double and single values for
 * a field of n positions with d decimals. The Parse family clamps an out-of-range value to the
 * field's limit with one beep. The Check family beeps on an out-of-range value but returns it, cut
 * to its decimals. The Read family reports a status, plus the bound that was passed, without
 * beeping. Separators are set per test by regional::ScopedSeparators, and ScriptedMessages counts
 * beeps and message texts. The file also checks the Floor helpers and focus movement by PressTab,
 * PressShiftTab and EnterMovesOn.
 */
#include "runtime/fields/enter_moves_on.h"
#include "runtime/fields/qv_axfun_fields.h"
#include "runtime/settings/regional.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each pair gives the decimal character first and the group character second.
const regional::Separators CommaDecimal { QLatin1Char(','), QLatin1Char('.') };
const regional::Separators PointDecimal { QLatin1Char('.'), QLatin1Char(',') };

// Dereferences the optional result without checking it, so only valid number literals may be
// passed.
Currency cur(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

} // namespace

TEST(FieldParsers, WholeNumberFieldsClampWithABeep)
{
    struct Case
    {
        const char *text;
        int n;
        bool isLong;
        int64_t expected;
        bool beep;
    };
    // A four-position Integer field holds -999 to 9999, since the sign takes one position. '12345'
    // clamps to 9999 and '-1000' to -999, each with one beep. Empty or non-numeric text reads as 0
    // with no beep.
    const Case cases[] = {
        { "12345", 4, false, 9999, true },
        { "-1000", 4, false, -999, true },
        { "-999", 4, false, -999, false },
        { "9999", 4, false, 9999, false },
        { "", 4, false, 0, false },
        { "abc", 4, false, 0, false },
        { " 42 ", 2, false, 42, false },
        { "2.5", 4, false, 2, false }, // halves to even: the decimal separator here is "."
        { "3.5", 4, false, 4, false },
        { "-1", 1, false, 0, true }, // a one-position field keeps no room for the sign
        { "99999", 5, false, 0, false }, // no Integer field is five wide
        { "40000", 4, false, 9999, true },
        { "999999", 6, true, 999999, false },
        { "1000000", 6, true, 999999, true },
        { "-99999", 6, true, -99999, false },
        { "-100000", 6, true, -99999, true },
        { "1,234", 5, true, 1234, false }, // the group separator is ignored
        { "99999999", 8, true, 99999999, false },
    };
    // Every case runs twice. Under comma decimal, '.' and ',' in the text are swapped through '#',
    // so '2.5' becomes '2,5' and '1,234' becomes '1.234', and the results must still match.
    for (const auto &sep : { PointDecimal, CommaDecimal }) {
        regional::ScopedSeparators scoped(sep);
        for (const auto &c : cases) {
            QString text = QString::fromLatin1(c.text);
            if (sep.decimal == QLatin1Char(','))
                text.replace(QLatin1Char('.'), QLatin1Char('#'))
                    .replace(QLatin1Char(','), QLatin1Char('.'))
                    .replace(QLatin1Char('#'), QLatin1Char(','));
            // A fresh recorder for each case, so beeps are counted from zero.
            ScriptedMessages messages;
            const int64_t got = c.isLong ? QV_AXFUN::ParseLongField(text, c.n, 0)
                                         : QV_AXFUN::ParseIntegerField(text, c.n, 0);
            EXPECT_EQ(got, c.expected) << c.text << " decimal " << sep.decimal.toLatin1();
            EXPECT_EQ(messages.beeps(), c.beep ? 1 : 0) << c.text;
            // Clamping only beeps; it never shows a message.
            EXPECT_TRUE(messages.texts().isEmpty());
        }
    }
}

TEST(FieldParsers, CurrencyFieldsCutToTheirDecimalsAndClampWithABeep)
{
    struct Case
    {
        const char *text;
        int n, d;
        // Extra decimals are cut, not rounded: '1234.567' in a seven-position field with two
        // decimals gives 1234.56, whose range is -999.99 to 9999.99.
        const char *expected;
        bool beep;
        // This is the text as ParseCurrencyField leaves it. With ',' as the decimal, '1234.567' is
        // rewritten as '1234,567' and '1,5' as '1.5'. Text with no separator is left as typed.
        const char *rewritten;
    };
    // Regional decimal separator ",": a "." typed is the decimal point, a "," a group separator.
    const Case cases[] = {
        { "1234.567", 7, 2, "1234.56", false, "1234,567" },
        { "10000", 7, 2, "9999.99", true, "10000" },
        { "-1000", 7, 2, "-999.99", true, "-1000" },
        { "-999.999", 7, 2, "-999.99", false, "-999,999" },
        { "20123456789", 11, 0, "20123456789", false, "20123456789" },
        { "abc", 7, 2, "0", false, "abc" },
        { "", 7, 2, "0", false, "" },
        { "1,5", 7, 2, "15", false, "1.5" },
        { "1234,56", 7, 2, "9999.99", true, "1234.56" },
        { "1000000000", 12, 2, "999999999.99", true, "1000000000" },
        { "-99999999.99", 12, 2, "-99999999.99", false, "-99999999,99" },
        { "10", 5, 3, "9.999", true, "10" },
        { "-1", 5, 3, "-0.999", true, "-1" },
        { "0.0125", 5, 3, "0.012", false, "0,0125" },
        { "-10000000000", 11, 0, "-9999999999", true, "-10000000000" },
    };
    // Under comma decimal a typed ',' is a group separator and is dropped. So '1234,56' reads as
    // 123456, above 9999.99, and is clamped with a beep.
    regional::ScopedSeparators scoped(CommaDecimal);
    for (const auto &c : cases) {
        ScriptedMessages messages;
        QString text = QString::fromLatin1(c.text);
        // The parser takes the text by reference and may rewrite it, so the text is rebuilt from
        // the literal before each further call.
        EXPECT_EQ(QV_AXFUN::ParseCurrencyField(text, c.n, c.d), cur(c.expected)) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.rewritten)) << c.text;
        EXPECT_EQ(messages.beeps(), c.beep ? 1 : 0) << c.text;

        // Double and Single fields follow the same rules in their precision.
        QString again = QString::fromLatin1(c.text);
        // The Double result must equal the currency result converted to double.
        EXPECT_DOUBLE_EQ(QV_AXFUN::ParseDoubleField(again, c.n, c.d), cur(c.expected).toDouble())
            << c.text;
        // Single is only compared for fields of at most seven positions, where a float keeps the
        // digits closely enough for EXPECT_FLOAT_EQ.
        if (c.n <= 7) {
            again = QString::fromLatin1(c.text);
            EXPECT_FLOAT_EQ(
                QV_AXFUN::ParseSingleField(again, c.n, c.d), float(cur(c.expected).toDouble()))
                << c.text;
        }
    }
}

TEST(FieldParsers, TheReadBackReadersRefuseWhatTheFieldCannotTakeWithoutABeep)
{
    using Status = QV_AXFUN::FieldReading::Status;
    regional::ScopedSeparators scoped(PointDecimal);
    ScriptedMessages messages;
    const struct
    {
        const char *text;
        int n, d; // d < 0: a whole-number field of at most -d digits
        Status status;
        const char *value; // Ok: the value read; otherwise the bound passed
    } cases[] = {
        { "150.000,50", 11, 2, Status::NotANumber, "" },
        { "12345678901", 11, 2, Status::AboveLargest, "99999999.99" },
        { "100000000", 11, 2, Status::AboveLargest, "99999999.99" },
        { "99999999.99", 11, 2, Status::Ok, "99999999.99" },
        { "-10000000", 11, 2, Status::BelowSmallest, "-9999999.99" },
        { "-5000", 11, 2, Status::Ok, "-5000" }, { "1234.567", 7, 2, Status::Ok, "1234.56" },
        { "10", 5, 3, Status::AboveLargest, "9.999" }, { "  ", 7, 2, Status::Ok, "0" },
        { "-", 7, 2, Status::NotANumber, "" }, { "12345", 4, -4, Status::AboveLargest, "9999" },
        { "-1000", 4, -4, Status::BelowSmallest, "-999" }, { "2.5", 4, -4, Status::Ok, "2" },
        { "abc", 4, -4, Status::NotANumber, "" }, { "", 4, -4, Status::Ok, "0" },
        { "1000000", 6, -9, Status::AboveLargest, "999999" },
        { "99999", 5, -4, Status::AboveLargest, "9999" }, // no Integer field is five wide
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        // A whole reading carries its value in whole, a currency reading in money; both are
        // compared as Currency.
        const QV_AXFUN::FieldReading r = c.d < 0 ? QV_AXFUN::ReadWholeField(text, c.n, -c.d)
                                                 : QV_AXFUN::ReadCurrencyField(text, c.n, c.d);
        EXPECT_EQ(r.status, c.status);
        if (c.status == Status::Ok) {
            EXPECT_EQ(c.d < 0 ? Currency::fromInt(r.whole) : r.money, cur(c.value));
        } else {
            EXPECT_EQ(r.bound, QString::fromLatin1(c.value));
        }
    }
    // No reader beeped or showed a message in any of the cases.
    EXPECT_EQ(messages.beeps(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(FieldParsers, SameResultsWithPointAsRegionalSeparator)
{
    // With point decimal the text is left untouched and ',' is dropped as a group separator: '1,5'
    // reads as 15, and '1234,56' clamps to 9999.99 with the only beep.
    regional::ScopedSeparators scoped(PointDecimal);
    ScriptedMessages messages;
    QString text = "1234.567";
    EXPECT_EQ(QV_AXFUN::ParseCurrencyField(text, 7, 2), cur("1234.56"));
    EXPECT_EQ(text, "1234.567");
    text = "1,5";
    EXPECT_EQ(QV_AXFUN::ParseCurrencyField(text, 7, 2), cur("15"));
    text = "1234,56";
    EXPECT_EQ(QV_AXFUN::ParseCurrencyField(text, 7, 2), cur("9999.99"));
    EXPECT_EQ(messages.beeps(), 1);
}

TEST(FieldParsers, CheckingParsersBeepButNeverClamp)
{
    regional::ScopedSeparators scoped(PointDecimal);
    ScriptedMessages messages;
    // 1000000 is above a six-position Long field's 999999, yet it comes back unchanged with a
    // beep.
    EXPECT_EQ(QV_AXFUN::CheckLongField("1000000", 6), 1000000);
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(QV_AXFUN::CheckIntegerField("-1000", 4), -1000);
    EXPECT_EQ(messages.beeps(), 2);
    EXPECT_EQ(QV_AXFUN::CheckIntegerField("123", 4), 123);
    // 12345.678 is cut to two decimals and beeps for exceeding 9999.99, but it is not clamped.
    EXPECT_EQ(QV_AXFUN::CheckCurrencyField("12345.678", 7, 2), cur("12345.67"));
    EXPECT_EQ(messages.beeps(), 3);
    // Check cuts toward zero, so -1.239 becomes -1.23. FloorDouble below gives -1.24 for the same
    // input.
    EXPECT_DOUBLE_EQ(QV_AXFUN::CheckDoubleField("-1.239", 7, 2), -1.23);
    EXPECT_FLOAT_EQ(QV_AXFUN::CheckSingleField("12.345", 7, 2), 12.34f);
    // Unparseable text gives a default Currency and no beep, so the beep count stays at 3.
    EXPECT_EQ(QV_AXFUN::CheckCurrencyField("x", 7, 2), Currency());
    EXPECT_EQ(messages.beeps(), 3);
}

TEST(FieldParsers, FloorCutsDownwards)
{
    // Flooring moves toward negative infinity, so a negative value gains a digit of magnitude:
    // -1.239 becomes -1.24.
    EXPECT_DOUBLE_EQ(QV_AXFUN::FloorDouble(-1.239, 2), -1.24);
    EXPECT_DOUBLE_EQ(QV_AXFUN::FloorDouble(1.239, 2), 1.23);
    EXPECT_DOUBLE_EQ(QV_AXFUN::FloorDouble(1.23, 2), 1.23); // no binary residue
    EXPECT_DOUBLE_EQ(QV_AXFUN::FloorDouble(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(QV_AXFUN::FloorDouble(-0.001, 2), -0.01);
    // -9.999 at two decimals floors past a whole number, to -10.
    EXPECT_DOUBLE_EQ(QV_AXFUN::FloorDouble(-9.999, 2), -10);
    EXPECT_FLOAT_EQ(QV_AXFUN::FloorSingle(1.239f, 2), 1.23f);
    EXPECT_EQ(QV_AXFUN::FloorCurrency(cur("-1.239"), 2), cur("-1.24"));
    EXPECT_EQ(QV_AXFUN::FloorCurrency(cur("1.2399"), 3), cur("1.239"));
    EXPECT_EQ(QV_AXFUN::FloorCurrency(cur("-1.5"), 0), cur("-2"));
    // 1.5 already fits within four decimals and is returned unchanged.
    EXPECT_EQ(QV_AXFUN::FloorCurrency(cur("1.5"), 4), cur("1.5"));
}

TEST(FieldEntry, PressTabMovesTheFocusOn)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *third = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    first->setFocus();
    QApplication::processEvents();
    // Some platforms never give focus to a test window, so the test skips rather than fails.
    if (QApplication::focusWidget() != first)
        GTEST_SKIP() << "no focus on this platform";
    // PressTab moves the focus from the focused field to the next one in tab order.
    QV_AXFUN::PressTab();
    EXPECT_EQ(QApplication::focusWidget(), second);
    QV_AXFUN::PressTab();
    EXPECT_EQ(QApplication::focusWidget(), third);
    QV_AXFUN::PressShiftTab();
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST(FieldEntry, EnterMovesOnLikeTabExceptOnButtonsAndTextBoxes)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *notes = new QPlainTextEdit(&window);
    auto *button = new QPushButton("OK", &window);
    // After install, Enter in the window's fields moves the focus on.
    EnterMovesOn::install(&window);
    window.show();
    window.activateWindow();
    first->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != first)
        GTEST_SKIP() << "no focus on this platform";

    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Keypad Enter moves on just like Return.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), notes);
    // A plain-text box keeps Return as a line break, so the focus stays and the text gains a
    // newline.
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), notes);
    EXPECT_EQ(notes->toPlainText(), "\n");

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    // Space clicks the button once. Return on the focused button neither moves the focus nor
    // clicks it again.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(clicks, 1);

    // Ctrl+Enter is left to the field.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
}
