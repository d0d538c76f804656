#pragma once

class QWidget;

namespace murvo::platform {

// Keeps the top-level window above all others (or returns it to normal
// stacking) and shows it, without re-creating it. False when the window
// system refused.
void setStaysOnTop(QWidget* window, bool onTop);
// Whether the window asks to be kept above the others.
bool staysOnTop(const QWidget* window);

// Lets the window manager move the window with the mouse until the button is
// released, as a drag on a system caption would. False when the window system
// cannot do that.
bool startSystemMove(QWidget* window);

// Brings a hidden or minimised window back: restored, shown, focused.
void restoreWindow(QWidget* window);

}  // namespace murvo::platform
