/*
 * Stands between one control and the container it sits on. An event filter on the control feeds
 * watch, which turns focus changes into the display-as-default flag and Enter into an access key;
 * changes to host properties go back through the callbacks. Pointer settings are kept here and put
 * on the control by applyPointer, so they can be made before a control is attached. Attaching a
 * different control clears the callbacks, so a control sets its own after attach. Control and
 * container are held by QPointer because either can be destroyed first.
 */
#include "platform/host/ControlHost.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <QShortcut>

namespace murvo::platform {

namespace {

// Also serves as the validity test in setMousePointer. Codes 0 and 99 have no standard shape and
// give nullopt, which leaves them to the other branches of applyPointer.
std::optional<Qt::CursorShape> standardShape(int code) {
    switch (code) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 4: return Qt::ArrowCursor;  // the small "icon" square has no desktop equivalent
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 15: return Qt::SizeAllCursor;
    default: return std::nullopt;
    }
}

}  // namespace

// Sees the control's focus and keys before the control does.
class ControlHost::FocusWatcher final : public QObject {
public:
    explicit FocusWatcher(ControlHost& host) : host_(host) {}
    // A true result from watch stops the event before the control sees it.
    bool eventFilter(QObject*, QEvent* event) override { return host_.watch(event); }

private:
    // Stays valid because the host owns the watcher through watcher_.
    ControlHost& host_;
};

ControlHost::ControlHost(QWidget* container, QString name, MessageBox& messages, const Screen& screen,
                         const gdi::SystemColours& systemColours)
    : container_(container), name_(std::move(name)), messages_(messages), screen_(screen),
      systemColours_(systemColours) {}

ControlHost::~ControlHost() {
    if (control_ && watcher_) control_->removeEventFilter(watcher_.get());
    // The container may already have deleted its shortcuts; their QPointers are then null and the
    // delete does nothing.
    for (auto& shortcut : shortcuts_) delete shortcut.data();
    // Last, so that nothing the control does in reply can reach a host half gone.
    const std::function<void()> detached = std::move(onDetached);
    // The callable runs from a local, so a control that replies with attach(nullptr), which clears
    // onDetached, does not destroy the function while it is running.
    if (control_ && detached) detached();
}

void ControlHost::attach(QWidget* control) {
    if (control_ && watcher_) control_->removeEventFilter(watcher_.get());
    // Attaching the same control again keeps the callbacks it has set.
    if (control != control_) {
        onAccessKey = nullptr;
        onHostPropertyChanged = nullptr;
        onDetached = nullptr;
    }
    control_ = control;
    if (control_) {
        if (!watcher_) watcher_ = std::make_unique<FocusWatcher>(*this);
        control_->installEventFilter(watcher_.get());
    }
    // A pointer chosen before this control was attached takes effect now.
    applyPointer();
}

// A control that already has the focus gets no new focus-in event, so the flag is brought up to
// date here instead of waiting for watch.
void ControlHost::setDefaultCapable(bool on) {
    defaultCapable_ = on;
    if (!on) setDisplayAsDefault(false);
    else if (control_ && control_->hasFocus()) setDisplayAsDefault(true);
}

bool ControlHost::watch(QEvent* event) {
    if (!defaultCapable_) return false;
    switch (event->type()) {
    case QEvent::FocusIn: setDisplayAsDefault(true); return false;
    case QEvent::FocusOut: {
        // The focus stays the window's when only the window is deactivated or
        // a popup opens; the control keeps displaying as default then.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) setDisplayAsDefault(false);
        return false;
    }
    case QEvent::WindowActivate:
        // While the window was inactive its focus may have moved on (a dialog's
        // command sets it) with no focus-out reaching the control: the window's
        // focus as it comes back decides.
        setDisplayAsDefault(control_ && control_->window()->focusWidget() == control_);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !displayAsDefault_) return false;
        if (event->type() == QEvent::KeyPress && onAccessKey) onAccessKey(13);
        // The release is swallowed as well as the press, though only the press is reported, so
        // that the control is not left with a release whose press it did not see.
        return true;
    }
    default: return false;
    }
}

// Until a colour is set the answer follows the container's current palette; with the container
// gone it is white.
gdi::Colour ControlHost::backColour() const {
    if (backColour_) return *backColour_;
    const QColor c = container_ ? container_->palette().color(QPalette::Window) : QColor(Qt::white);
    return gdi::rgb(c.red(), c.green(), c.blue());
}

void ControlHost::setBackColour(gdi::Colour code) {
    backColour_ = code;
    if (onHostPropertyChanged) onHostPropertyChanged("BackColor");
}

QFont ControlHost::font() const { return container_ ? container_->font() : QFont(); }

// Returning early keeps repeated focus events from sending notifications without a change. The
// flag is stored before the callback, which can therefore read the new value from the host.
void ControlHost::setDisplayAsDefault(bool on) {
    if (on == displayAsDefault_) return;
    displayAsDefault_ = on;
    if (onHostPropertyChanged) onHostPropertyChanged("DisplayAsDefault");
}

void ControlHost::propertyChanged(const QString& key) { changedKeys_ << key; }

// Replaces the whole set: the old shortcuts go first, or their keys would keep working. Without a
// container the keys are only remembered.
void ControlHost::setAccessKeys(const QString& keys) {
    accessKeys_ = keys;
    for (auto& shortcut : shortcuts_) delete shortcut.data();
    shortcuts_.clear();
    if (!container_) return;
    for (const QChar key : keys) {
        // Qt's key codes for letters equal the capital's character code, so 's' (115) is
        // registered as 83, Qt::Key_S. The callback still reports the character as given, 115.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(key.toUpper().unicode())), container_);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, [this, key] {
            if (onAccessKey) onAccessKey(key.unicode());
        });
        shortcuts_.emplace_back(shortcut);
    }
}

bool ControlHost::setMousePointer(int code) {
    if (code != 0 && code != kCustomPointer && !standardShape(code)) return false;
    pointer_ = code;
    applyPointer();
    return true;
}

// Storing an image does not select it; it shows only while the pointer code is kCustomPointer.
bool ControlHost::setMouseIcon(const gdi::Picture& picture, QString* error) {
    if (!picture.isNone() && !picture.isIconLike()) {
        if (error) *error = QStringLiteral("Invalid picture");
        return false;
    }
    pointerImage_ = picture;
    applyPointer();
    return true;
}

void ControlHost::applyPointer() {
    if (!control_) return;
    if (auto shape = standardShape(pointer_)) {
        control_->setCursor(*shape);
    } else if (pointer_ == kCustomPointer && !pointerImage_.isNone()) {
        const QPoint hot = pointerImage_.hotSpot();
        control_->setCursor(QCursor(QPixmap::fromImage(pointerImage_.image()), hot.x(), hot.y()));
    } else {
        // Reached for code 0 and for the custom code without an image. The control then shows the
        // cursor it inherits from its parent.
        control_->unsetCursor();
    }
}

int ControlHost::showMessage(const QString& text, int style, const QString& caption) {
    return messages_.show(text, style, caption, control_ ? control_.data() : container_.data());
}

}  // namespace murvo::platform
