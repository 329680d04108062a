#include "agents/pcuit_mod.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

const QString Count = PCUIT_MOD::CountMessage;
const QString Digit = PCUIT_MOD::CheckDigitMessage;
const QString Wrong = PCUIT_MOD::WrongCuitMessage;

void check(const Currency &cuit, const QString &expectedMessage)
{
    ScriptedMessages msgs;
    int flag = 1; // a failed call must clear what the caller passed
    const bool valid = PCUIT_MOD::Execute(cuit, flag);
    if (expectedMessage.isEmpty()) {
        EXPECT_TRUE(valid) << cuit.toText().toStdString();
        EXPECT_EQ(flag, 1);
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join("|").toStdString();
    } else {
        EXPECT_FALSE(valid) << cuit.toText().toStdString();
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(msgs.texts(), QStringList { expectedMessage }) << cuit.toText().toStdString();
    }
}

} // namespace

TEST(CuitCheck, TableOfCases)
{
    const struct
    {
        qint64 cuit;
        QString message;
    } cases[] = {
        { 20111111112LL, {} },
        { 20111111113LL, Digit },
        { 20111111117LL, Digit },
        // A check value of 10: the expected CUIT becomes 23-11111118-9.
        { 20111111180LL, Wrong },
        { 20111111185LL, Wrong },
        { 20111111189LL, Wrong },
        { 23111111189LL, {} },
        { 27111111150LL, Wrong },
        { 27111111159LL, Wrong },
        { 23111111154LL, {} },
        // Second digit already 3 and a check value of 10: the check digit is the "1" of "10".
        { 23111111121LL, {} },
        { 23111111120LL, Digit },
        { 19999999999LL, Count },
        { 12345678, Count },
        { 0, Count },
        { -20111111112LL, Count },
        { 20000000000LL, Digit },
        // Twelve digits or more are never valid.
        { 201111111120LL, Digit },
        { 201111111800LL, Wrong },
    };
    for (const auto &c : cases)
        check(Currency::fromInt(c.cuit), c.message);
}

TEST(CuitCheck, AFractionIsNeverValid)
{
    check(Currency::fromInt(20111111112LL) + Currency::fromRaw(1), Digit);
}
