// The program's start-up and its end: settings, the application database, the main window and
// the main panel; and what ending the program closes and waits for.
#pragma once

#include <QString>
#include <functional>

namespace QV_DISP_MOD {

// The program's entry: the start-up, then the window system's loop until the program ends.
int Main(int argc, char **argv);

// The start-up for the program file at programPath, without the event loop: 0 once the main
// window and the main panel are open; otherwise the exit code, after a message naming what was
// wrong, with nothing written. programEnd replaces the real end of the program (tests).
int Start(const QString &programPath, std::function<void()> programEnd = {});

// The data folder (ending with "/") and the database file the program runs on.
QString DataPath();
QString DatabaseFile();
// The installation's database password, for the copies that must open with it.
QString DatabasePassword();
// Sets the installation without a start-up (tests).
void setInstallation(const QString &dataPath, const QString &password);

// Closes the application database the start-up opened (AppDb becomes empty), and opens it again.
void CloseAppDb();
bool ReopenAppDb(QString *message);

// The end of the program once the last panel closed: database closed, windows hidden, the
// report preview awaited, then the process ends.
void EndProgram();
// Hides every window and waits, 800 ms at a time, while a report preview is open on the screen;
// with no preview open it returns at once, and after one wait when the open ones are no longer on
// the screen (minimized, or their window destroyed). pause stands for the wait (tests count the
// rounds).
void HideFormsAndWait(const std::function<void(int)> &pause = {});

// Code 0 closes the main window; 50 or more presses F1 in the active window; others nothing.
void RunFrameCommand(int code);

// The openers the frame itself provides: "PINICIO", "WACERCA", "WQVABOUT", "UKOLVA".
void registerFrameOpeners();

} // namespace QV_DISP_MOD
