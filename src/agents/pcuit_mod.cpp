#include "pcuit_mod.h"

#include "agents_support.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

namespace PCUIT_MOD {

namespace {

constexpr int Weights[10] = { 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 };

int checkValue(int sum)
{
    const int r = sum - 11 * (sum / 11);
    return r == 0 ? 0 : 11 - r;
}

} // namespace

bool Execute(const Currency &cuit, int &flag)
{
    flag = 0;
    const QString text = agents_support::elevenDigitText(cuit);
    // Compared as a floating-point value, as the rule was written: 20000000000 itself passes.
    if (cuit.toDouble() < 20000000000.0) {
        messages::info(CountMessage);
    } else {
        int d[11];
        for (int i = 0; i < 11; ++i)
            d[i] = text[i].digitValue();
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            sum += Weights[i] * d[i];
        const int c = checkValue(sum);
        // A check value of 10 has no digit: the prefix's second digit becomes 3 (weight 4).
        const int c2 = c == 10 ? checkValue(sum + 12 - 4 * d[1]) : c;
        QString expected = text.left(10);
        if (c == 10)
            expected[1] = QLatin1Char('3');
        // A check value of 10 written in one character keeps its first digit.
        expected += QString::number(c2).left(1);
        if (Currency::fromInt(expected.toLongLong()) == cuit)
            flag = 1;
        else if (expected.left(10) == text.left(10))
            messages::info(CheckDigitMessage);
        else
            messages::info(WrongCuitMessage);
    }
    if (AppDb())
        AppDb()->freeLocks();
    return flag == 1;
}

} // namespace PCUIT_MOD
