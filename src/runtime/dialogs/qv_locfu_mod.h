// The one message box for database and run-time errors: every panel's error handler ends here.
// Also holds the error being reported (LastErrorNumber, LastErrorText) for the whole program.
#pragma once

#include "platform/db/db_error.h"
#include "runtime/dialogs/messages.h"

#include <QString>
#include <functional>

// The error being reported: handlers set both before calling ShowDbError, which empties the text
// after every message. Kept as int: engine numbers above 32767 must survive the trip.
extern int LastErrorNumber;
extern QString LastErrorText;

namespace QV_LOCFU_MOD {

inline constexpr int PictureErrorOutCode = -10;
inline constexpr int PictureErrorResult = -11;

// Shows the message of the error in LastErrorNumber/LastErrorText, or of the pending error when
// one is given (its text is used only when LastErrorText is empty). outCode takes the number
// (-10 for a picture file error, which shows nothing). Returns the number, 0 or -11.
// For the Yes/No boxes (2004, 3197) *answer receives the user's answer; for 3197 Yes means
// "discard my changes" and No means "keep them so they can be saved again".
int ShowDbError(
    int &outCode, const db::DbError *pending = nullptr, messages::Answer *answer = nullptr);

// A message box with the application's title; returns the answer.
messages::Answer ShowErrorMessage(const QString &text, messages::Buttons buttons);

// True when the answer to the "Descarta modificaciones" box asks to throw the edit away.
inline bool DiscardChanges(messages::Answer answer)
{
    return answer == messages::Answer::Yes;
}

// Error 1060 ends the program once its box is closed; start-up installs the orderly end (close
// the database, leave). Tests install a recorder.
void setProgramEnd(std::function<void()> end);
// Ends the program through the installed end.
void EndProgram();

inline const QString DuplicateText = QStringLiteral("Ya existe el registro");
inline const QString ChangedText = QStringLiteral("Los datos fueron modificados por otro usuario");
inline const QString DiscardText = QStringLiteral("Descarta modificaciones");
inline const QString LogFullText
    = QStringLiteral("El registro de transacciones está lleno: confirme o deshaga los cambios");

} // namespace QV_LOCFU_MOD
