#pragma once

// The hover timer of XPButton: while the pointer is over a button, a 50 ms
// timer on the button's window asks the button whether the pointer has left.
// The window carries two properties for it: "qb_ClassID", the button
// object's address, and "qb_TimerID", the timer's id.

#include "platform/gdi/WindowInput.h"

#include <cstdint>

namespace murvo::button {

class XPButton;

class HoverTimer {
public:
    static constexpr std::uintptr_t kId = 237;
    static constexpr int kPeriodMs = 50;

    explicit HoverTimer(XPButton& button) : button_(button) {}
    HoverTimer(const HoverTimer&) = delete;
    HoverTimer& operator=(const HoverTimer&) = delete;

    // Marks the button's window and starts the timer.
    void start();
    // Stops the timer (its id read from "qb_TimerID").
    void stop();

    // The timer's callback: finds the button of the window from the window's
    // properties and runs its hover check with the stored timer id. It keeps
    // no reference to the button beyond the call; a window whose properties
    // do not name its own button is left alone.
    static void onTick(platform::gdi::Window window, unsigned message, std::uintptr_t timerId, std::uint32_t time);

private:
    XPButton& button_;
};

}  // namespace murvo::button
