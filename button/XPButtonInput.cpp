// XPButton's interaction: mouse, keyboard, focus and host notifications,
// the state they keep, the redraws and the events they raise.
#include "button/XPButton.h"

#include "button/OptionGroup.h"
#include "platform/gdi/WindowInput.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace murvo::button {

namespace {

constexpr int kLeft = 1;
constexpr int kSpace = 32, kShift = 16;
constexpr int kEnter = 13, kEscape = 27;
constexpr int kArrowLeft = 37, kArrowUp = 38, kArrowRight = 39, kArrowDown = 40;

bool isArrow(int key) { return key >= kArrowLeft && key <= kArrowDown; }

// The key data of the key-down message an arrow key is passed on with:
// repeat count 1 and the key's scan code.
std::uint32_t arrowKeyData(int key) {
    switch (key) {
    case kArrowRight: return 0x004D0001;
    case kArrowDown: return 0x00500001;
    case kArrowLeft: return 0x004B0001;
    default: return 0x00480001;
    }
}

}  // namespace

gdi::Window XPButton::containerWindow() const { return gdi::Window{containerHandleText_.toUInt()}; }

bool XPButton::insideOutline(QPointF point) const {
    const QPoint p = point.toPoint();
    return rect().contains(p) && (mask().isEmpty() || mask().contains(p));
}

void XPButton::handleMouseDown(int button, int shift, float x, float y) {
    lastButton_ = button;
    if (button == kLeft) {
        stateFlags_ |= HeldDown;
        pressed_ = true;
        drawingDelayed_ = false;
        redraw();
        // Held, the button keeps receiving the mouse also outside itself.
        gdi::setCapture(window_);
    }
    if (raises()) emit mouseDown(qint16(button), qint16(shift), x, y);
}

void XPButton::handleMouseMove(int button, int shift, float x, float y) {
    // Where the hover check finds the pointer until the next move.
    lastPointer_ = mapToGlobal(QPointF(x, y)).toPoint();
    if (hovering_ || x < 0 || y < 0 || x > width() || y > height()) {
        if (raises()) emit mouseMove(qint16(button), qint16(shift), x, y);
        return;
    }
    stateFlags_ |= MouseOver;
    if (raises()) emit mouseOnButton(true);
    hoverTimer_.start();
    hovering_ = true;
    drawingDelayed_ = false;
    if (button == kLeft) pressed_ = true;
    redraw();
    if (raises()) emit mouseMove(qint16(button), qint16(shift), x, y);
}

void XPButton::checkHover(std::uintptr_t timerId) {
    if (gdi::pointerOver(window_, lastPointer_)) return;
    gdi::killTimer(window_, timerId);
    stateFlags_ &= ~MouseOver;
    hovering_ = false;
    drawingDelayed_ = false;
    if (raises()) emit mouseOnButton(false);
    pressed_ = false;
    redraw();
}

void XPButton::handleMouseUp(int button, int shift, float x, float y) {
    pressed_ = false;
    if (button == kLeft) {
        if (gdi::captureWindow() == window_) gdi::releaseCapture();
        stateFlags_ &= ~HeldDown;
        drawingDelayed_ = false;
        // In the other modes the click's change of Value redraws.
        if (mode_ == ModeCommand) redraw();
    }
    if (raises()) emit mouseUp(qint16(button), qint16(shift), x, y);
    lastButton_ = button;
}

void XPButton::handleClick() {
    if (lastButton_ != kLeft) return;
    if (mode_ != ModeCommand) {
        if (mode_ == ModeOption && value_) return;
        setValue(!value_);
    }
    if (!raises()) return;
    emit click();
    if (onClick) onClick();
}

void XPButton::handleDoubleClick() {
    const QPoint at = mapFromGlobal(gdi::cursorPos());
    if (raises()) emit doubleClick(qint16(lastButton_));
    if (lastButton_ == kLeft) {
        handleMouseDown(kLeft, 0, float(at.x()), float(at.y()));
        // A click reported before the next release is ignored.
        lastButton_ = -1;
    } else if (raises()) {
        emit mouseDown(kLeft, 0, float(at.x()), float(at.y()));
    }
}

void XPButton::handleKeyDown(int keyCode, int shift) {
    if (isArrow(keyCode)) {
        // Arrow keys belong to the container.
        gdi::postKeyDown(containerWindow(), keyCode, arrowKeyData(keyCode));
        keyCode = 0;
    } else if (keyCode == kSpace && !(stateFlags_ & HeldDown)) {
        stateFlags_ |= MouseOver | HeldDown;
        pressed_ = true;
        redraw();
        // The pressed look was drawn once; the state no longer claims the pointer.
        if (!hovering_) stateFlags_ &= ~MouseOver;
    }
    if (keyCode != 0 && raises()) emit keyDown(qint16(keyCode), qint16(shift));
}

void XPButton::handleKeyPress(int character) {
    if (raises()) emit keyPress(qint16(character));
}

void XPButton::handleKeyUp(int keyCode, int shift) {
    pressed_ = false;
    if (keyCode == kSpace) {
        if (stateFlags_ & HeldDown) {
            stateFlags_ &= ~HeldDown;
            lastButton_ = kLeft;
            if (mode_ == ModeCommand) {
                redraw();
            } else {
                if (raises()) emit keyUp(qint16(keyCode), qint16(shift));
                keyCode = 0;
            }
            handleClick();
        }
    } else if (isArrow(keyCode)) {
        keyCode = 0;
        // The option button that receives an arrow key becomes selected.
        if (mode_ == ModeOption && !value_) {
            lastButton_ = kLeft;
            handleClick();
        }
    } else if (keyCode == kShift) {
        keyCode = 0;
    }
    if (keyCode != 0 && raises()) emit keyUp(qint16(keyCode), qint16(shift));
}

void XPButton::handleAccessKey(int character) {
    const bool enterOrEscape = character == kEnter || character == kEscape;
    if (enterOrEscape && mode_ != ModeCommand) return;
    if (!enterOrEscape && !(stateFlags_ & ShowAsDefault)) redraw();
    lastButton_ = kLeft;
    handleClick();
}

void XPButton::handleFocusGained() {
    if (mode_ != ModeOption || value_) return;
    if (optionGroupHasSelection(*this)) return;
    lastButton_ = kLeft;
    handleClick();
}

void XPButton::handleHostPropertyChanged(const QString& name) {
    if (!host_) return;
    if (name.compare("DisplayAsDefault", Qt::CaseInsensitive) == 0) {
        if (showFocusRect_ && host_->displayAsDefault()) stateFlags_ |= ShowAsDefault;
        else stateFlags_ &= ~ShowAsDefault;
        redraw();
    } else if (name.compare("BackColor", Qt::CaseInsensitive) == 0) {
        containerBackColour_ = translateColour(host_->backColour(), host_->systemColours());
        if (buttonShape_ > ShapeParallelogram || buttonStyle_ == StyleHotTrack) redraw();
    }
}

// ---- Qt's events, as the host's notifications -----------------------------

void XPButton::mousePressEvent(QMouseEvent* event) {
    const int button = gdi::mouseButtonsOf(event->button());
    if (button == 0) return;
    clickButton_ = button;
    handleMouseDown(button, gdi::shiftStateOf(event->modifiers()), float(event->position().x()),
                    float(event->position().y()));
}

void XPButton::mouseMoveEvent(QMouseEvent* event) {
    // The move that brought the pointer in was taken as the entry already.
    if (enteredAt_ && *enteredAt_ == event->position()) {
        enteredAt_.reset();
        return;
    }
    enteredAt_.reset();
    handleMouseMove(gdi::mouseButtonsOf(event->buttons()), gdi::shiftStateOf(event->modifiers()),
                    float(event->position().x()), float(event->position().y()));
}

void XPButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Like the moves, nothing for a disabled control; nothing new for one
    // that knows the pointer is over it.
    if (!isEnabled() || hovering_) return;
    // A pointer arriving over the control is a move onto it: Qt may send no
    // move at all for a pointer that jumped in, having seen it at that very
    // place with the crossing.
    enteredAt_ = event->position();
    // The crossing carries no buttons; those held are Qt's own record.
    handleMouseMove(gdi::mouseButtonsOf(QGuiApplication::mouseButtons()),
                    gdi::shiftStateOf(QGuiApplication::keyboardModifiers()), float(event->position().x()),
                    float(event->position().y()));
}

void XPButton::mouseReleaseEvent(QMouseEvent* event) {
    const int button = gdi::mouseButtonsOf(event->button());
    if (button == 0) return;
    handleMouseUp(button, gdi::shiftStateOf(event->modifiers()), float(event->position().x()),
                  float(event->position().y()));
    // A click is a press and a release of one button on the control.
    const bool completed = clickButton_ == button && insideOutline(event->position());
    clickButton_ = 0;
    if (completed) handleClick();
}

void XPButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; a second press of another button
    // is a press like the first.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    clickButton_ = 0;
    handleDoubleClick();
}

void XPButton::keyPressEvent(QKeyEvent* event) {
    const int key = gdi::virtualKeyOf(event->key());
    if (key != 0) handleKeyDown(key, gdi::shiftStateOf(event->modifiers()));
    if (!event->text().isEmpty()) handleKeyPress(event->text().at(0).unicode());
    event->accept();
}

void XPButton::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its key-down only.
    if (event->isAutoRepeat()) return;
    const int key = gdi::virtualKeyOf(event->key());
    if (key != 0) handleKeyUp(key, gdi::shiftStateOf(event->modifiers()));
    event->accept();
}

void XPButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The window coming back to the front returns the focus it had; only a
    // real move of the focus onto the button counts.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        handleFocusGained();
}

}  // namespace murvo::button
