/*
 * Polls a hovering button until the pointer has gone. start() tags the window with the button's
 * address and the timer id; each tick then goes from window to widget, compares the tag and calls
 * checkHover(). stop() kills the timer but leaves both properties on the window.
 */
#include "button/HoverTimer.h"

#include "button/XPButton.h"

namespace murvo::button {

namespace gdi = platform::gdi;

namespace {

constexpr const char* kClassIdProperty = "qb_ClassID";
constexpr const char* kTimerIdProperty = "qb_TimerID";

qint64 addressOf(const XPButton& button) { return qint64(reinterpret_cast<std::intptr_t>(&button)); }

}  // namespace

void HoverTimer::start() {
    const gdi::Window window = gdi::windowOf(&button_);
    // Both properties are written before the timer starts, so that the first tick already finds
    // them.
    gdi::setWindowProp(window, kClassIdProperty, addressOf(button_));
    gdi::setWindowProp(window, kTimerIdProperty, qint64(kId));
    gdi::setTimer(window, kId, kPeriodMs, onTick);
}

void HoverTimer::stop() {
    const gdi::Window window = gdi::windowOf(&button_);
    gdi::killTimer(window, std::uintptr_t(gdi::windowProp(window, kTimerIdProperty, qint64(kId))));
}

void HoverTimer::onTick(gdi::Window window, unsigned, std::uintptr_t, std::uint32_t) {
    // The stored address is only compared, never followed: the button is
    // the window's own widget.
    auto* button = qobject_cast<XPButton*>(gdi::widgetOf(window));
    if (!button || gdi::windowProp(window, kClassIdProperty) != addressOf(*button)) return;
    button->checkHover(std::uintptr_t(gdi::windowProp(window, kTimerIdProperty)));
}

}  // namespace murvo::button
