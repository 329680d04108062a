// What a dialog's frame asks of the window manager beyond the window flags.
#pragma once

class QWidget;

namespace shell {

// A dialog shows its close button only. Some X11 window managers put minimise and maximise
// buttons on every dialog whatever its hints say; there the window is also declared a kind of
// window they give no such buttons (a dialog still for every other manager), and it is given the
// focus when shown, which those managers leave to the program for that kind.
void closeButtonOnly(QWidget &window);

} // namespace shell
