/*
 * Keeps the error being reported and shows it. ShowDbError picks a message box by error number and
 * empties the text afterwards. For one number it also ends the program through a replaceable end
 * action.
 */
#include "runtime/dialogs/qv_locfu_mod.h"

#include <cstdlib>

int LastErrorNumber = 0;
QString LastErrorText;

namespace QV_LOCFU_MOD {

namespace {

std::function<void()> &programEnd()
{
    // The default end quits at once with a failure status, without running destructors or exit
    // handlers.
    static std::function<void()> end = [] { std::_Exit(EXIT_FAILURE); };
    return end;
}

} // namespace

void setProgramEnd(std::function<void()> end)
{
    programEnd() = end ? std::move(end) : [] { std::_Exit(EXIT_FAILURE); };
}

void EndProgram()
{
    programEnd()();
}

messages::Answer ShowErrorMessage(const QString &text, messages::Buttons buttons)
{
    // Yes/No boxes default to No: Enter must not throw away the user's work.
    const messages::Answer def
        = buttons == messages::Buttons::YesNo ? messages::Answer::No : messages::Answer::Ok;
    return messages::show(text, messages::defaultTitle(), buttons, messages::Icon::None, def);
}

int ShowDbError(int &outCode, const db::DbError *pending, messages::Answer *answer)
{
    // A pending error replaces the number only when it carries one, and its text fills in only an
    // empty LastErrorText.
    if (pending && pending->number != db::ErrNone) {
        LastErrorNumber = pending->number;
        if (LastErrorText.isEmpty())
            LastErrorText = pending->text;
    }
    const int number = LastErrorNumber;
    outCode = number;
    messages::Answer given = messages::Answer::Ok;
    int result = number;

    switch (number) {
    case 0:
        break;
    case 76:
    case 481:
        // These numbers show nothing; the caller gets -10 in outCode and -11 as the result.
        outCode = PictureErrorOutCode;
        result = PictureErrorResult;
        break;
    case db::ErrDuplicateKey:
        given = ShowErrorMessage(DuplicateText, messages::Buttons::Ok);
        break;
    case 2004:
        given = ShowErrorMessage(LogFullText, messages::Buttons::YesNo);
        break;
    case db::ErrDataChanged:
        given = ShowErrorMessage(ChangedText + DiscardText, messages::Buttons::YesNo);
        break;
    case 1060:
        ShowErrorMessage(LastErrorText, messages::Buttons::Ok);
        LastErrorText.clear();
        if (answer)
            *answer = messages::Answer::Ok;
        // If the end action returns, the number comes back with the text already cleared.
        programEnd()();
        return number;
    default:
        if (number >= 1001 && number <= 1200) {
            given = ShowErrorMessage(LastErrorText, messages::Buttons::Ok);
        } else {
            // Non-negative numbers get a leading space, so 42 gives "Error No.  42 : " and -5
            // gives "Error No. -5 : ".
            const QString digits
                = number >= 0 ? QStringLiteral(" %1").arg(number) : QString::number(number);
            given = ShowErrorMessage(
                QStringLiteral("Error No. ") + digits + QStringLiteral(" : ") + LastErrorText,
                messages::Buttons::Ok);
        }
        break;
    }
    LastErrorText.clear();
    if (answer)
        *answer = given;
    return result;
}

} // namespace QV_LOCFU_MOD
