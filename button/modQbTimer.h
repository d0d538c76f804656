#pragma once

// The hover timer of XPButton: while the pointer is over a button, a 50 ms
// timer on the button's window asks the button whether the pointer has left.
// The window carries two properties for it: "qb_ClassID", the button
// object's address, and "qb_TimerID", the timer's id.

#include "platform/gdi/WindowInput.h"

#include <cstdint>

namespace murvo::button {

class XPButton;

inline constexpr std::uintptr_t kHoverTimerId = 237;
inline constexpr int kHoverPeriodMs = 50;

// Marks the button's window and starts its hover timer.
void startHoverTimer(XPButton& button);
// Stops the button's hover timer (its id read from "qb_TimerID").
void stopHoverTimer(XPButton& button);

// The timer's callback: finds the button of the window from the window's
// properties and runs its hover check with the stored timer id. It keeps
// no reference to the button beyond the call; a window whose properties do
// not name its own button is left alone.
void HoverTimerProc(platform::gdi::Window window, unsigned message, std::uintptr_t timerId, std::uint32_t time);

}  // namespace murvo::button
