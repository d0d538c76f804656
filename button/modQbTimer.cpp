/*
 * Runs a button's hover check from a window timer. startHoverTimer leaves the button's address and
 * the timer id as window properties; each tick compares that address with the window's own widget
 * before calling checkHover, and stopHoverTimer kills the timer by the stored id.
 */
#include "button/modQbTimer.h"

#include "button/XPButton.h"

namespace murvo::button {

namespace gdi = platform::gdi;

namespace {

constexpr const char* kClassId = "qb_ClassID";
constexpr const char* kTimerId = "qb_TimerID";

qint64 addressOf(const XPButton& button) { return qint64(reinterpret_cast<std::intptr_t>(&button)); }

}  // namespace

void startHoverTimer(XPButton& button) {
    const gdi::Window window = gdi::windowOf(&button);
    // Both properties are set before the timer starts, since the callback relies on them from its
    // first tick.
    gdi::setWindowProp(window, kClassId, addressOf(button));
    gdi::setWindowProp(window, kTimerId, qint64(kHoverTimerId));
    gdi::setTimer(window, kHoverTimerId, kHoverPeriodMs, HoverTimerProc);
}

void stopHoverTimer(XPButton& button) {
    const gdi::Window window = gdi::windowOf(&button);
    gdi::killTimer(window, std::uintptr_t(gdi::windowProp(window, kTimerId, qint64(kHoverTimerId))));
}

void HoverTimerProc(gdi::Window window, unsigned, std::uintptr_t, std::uint32_t) {
    // The stored address is only compared, never followed: the button is
    // the window's own widget.
    auto* button = qobject_cast<XPButton*>(gdi::widgetOf(window));
    if (!button || gdi::windowProp(window, kClassId) != addressOf(*button)) return;
    button->checkHover(std::uintptr_t(gdi::windowProp(window, kTimerId)));
}

}  // namespace murvo::button
