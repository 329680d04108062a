// The report parameter prompt: a small modal dialog with one row per parameter (a text box, or a
// drop-down list whose three choices answer "SCR", "PRN" and "FIL"); the reports use it to ask
// for their destination.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class AskDia2;

namespace qv_askm_mod {

// One parameter row.
struct AskRow
{
    int16_t kind = 2; // text box: 0 numeric, 1 date, 2 character, other any key
    int16_t length = 1; // longest answer; also sizes the text box
    // The label; for a drop-down row the label and its three choices, separated by "|"
    // (consumed as the dialog is built, as before).
    QString label;
    QString value; // in: the text box's first text; out: the answer
    QString picture; // "@!" or "!" once per character upper-cases a character row
    int16_t listFlag = 0; // 1 makes the row a drop-down list
};

// Shows the dialog and waits until it closes. cancelFlag comes back -1 when the user cancelled or
// closed the dialog (values unchanged), 0 after OK (every row's value holds its answer).
void AskParameters(const QString &title, QList<AskRow> &rows, int16_t &cancelFlag);

// Every report's one question: the destination. False when cancelled; else destination holds
// "SCR", "PRN" or "FIL".
bool AskDestination(const QString &title, QString &destination);

// The text before the first "|", leaving in text what follows it; the whole text, leaving it
// empty, when there is no "|".
QString NextPiece(QString &text);

// Runs the built dialog; the default shows it modally. Tests put in a runner that answers it.
using DialogRunner = std::function<void(AskDia2 &dialog)>;
void setDialogRunner(DialogRunner runner);

} // namespace qv_askm_mod
