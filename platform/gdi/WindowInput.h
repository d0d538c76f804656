#pragma once

// The window services a custom control needs besides drawing: timers that
// call back on the user-interface thread, the mouse capture, the pointer's
// screen position and the window under it, key-down messages posted to a
// window, and the key, shift and mouse-button codes of the Windows
// interface the control is written against.
//
// Codes: key codes are Windows virtual keys (A to Z 65 to 90, 0 to 9 48 to
// 57, Space 32, arrows Left 37, Up 38, Right 39, Down 40, Shift 16, ...);
// shift states are bits 1 Shift, 2 Ctrl, 4 Alt; mouse buttons are bits 1
// left, 2 right, 4 middle.

#include "platform/gdi/Gdi.h"

#include <QPoint>
#include <QtCore/qnamespace.h>

#include <cstdint>

class QKeyEvent;

namespace murvo::platform::gdi {

// ---- timers -----------------------------------------------------------------

inline constexpr unsigned kTimerMessage = 0x0113;

// Called for each tick: the window, the timer message, the timer's id and
// the milliseconds since the program started.
using TimerProc = void (*)(Window window, unsigned message, std::uintptr_t id, std::uint32_t time);

// Starts (or, for an id the window already has, restarts) a timer of the
// window that calls proc every milliseconds on the user-interface thread,
// from the event loop. The timer ends with the window. False when the
// window is gone or proc is null.
bool setTimer(Window window, std::uintptr_t id, int milliseconds, TimerProc proc);
// Stops the window's timer; false when it has none of that id.
bool killTimer(Window window, std::uintptr_t id);
// Whether the window has a running timer of that id.
bool hasTimer(Window window, std::uintptr_t id);

// ---- mouse ------------------------------------------------------------------

// Sends all mouse input to the window, also outside it, until released.
// False when the window is gone.
bool setCapture(Window window);
// Ends the capture, whichever window holds it.
void releaseCapture();
// The window holding the capture; null when none does.
Window captureWindow();
// The pointer's position in screen pixels.
QPoint cursorPos();
// The program's window under a screen point (outlines honoured); null
// when none of its windows is there.
Window windowFromPoint(QPoint screen);
// Whether the pointer is over the window, as windowFromPoint(cursorPos())
// would tell. While Qt's own crossing events have the pointer inside the
// window, lastSeen (where the window's own mouse events last had it, in
// screen pixels: the pointer cannot move inside without them) and the
// window's rectangle and outline and the widgets above it in its top-level
// decide, and the server is not asked. Only when that cannot tell (the
// pointer was seen leaving, the window hidden, another of the program's
// windows over the point) is the window tree asked, at one round trip.
bool pointerOver(Window window, QPoint lastSeen);

// ---- keys -------------------------------------------------------------------

// Posts a key-down message for virtual key with the key data of the
// Windows interface (bits 0-15 the repeat count, 16-23 the scan code): the
// window receives it from the event loop as a key press whose native scan
// code, native virtual key and count carry those values. False when the
// window is gone.
bool postKeyDown(Window window, int virtualKey, std::uint32_t keyData);

// The virtual key of a Qt key; 0 for a key without one.
int virtualKeyOf(int qtKey);
// The Qt key of a virtual key; 0 (Qt::Key_unknown) for an unknown code.
int qtKeyOf(int virtualKey);
// Shift-state bits of keyboard modifiers.
int shiftStateOf(Qt::KeyboardModifiers modifiers);
// Mouse-button bits of Qt's buttons (left, right and middle only).
int mouseButtonsOf(Qt::MouseButtons buttons);

}  // namespace murvo::platform::gdi
