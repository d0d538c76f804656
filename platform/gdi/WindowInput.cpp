#include "platform/gdi/WindowInput.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>

namespace murvo::platform::gdi {

namespace {

using TimerKey = std::pair<std::uint32_t, std::uintptr_t>;

// The QTimer belongs to its widget, not to this table. When the widget is destroyed the QPointer
// turns null, but the entry stays until timerOf meets it or setTimer fills it again.
std::map<TimerKey, QPointer<QTimer>>& timers() {
    static std::map<TimerKey, QPointer<QTimer>> table;
    return table;
}

// The static clock starts on the first call and later calls measure from there. The 32-bit result
// wraps after about 49.7 days.
std::uint32_t sinceStart() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return std::uint32_t(clock.elapsed());
}

// A null result covers both an id that was not set and one whose timer died with its window; the
// dead entry is erased on the way.
QTimer* timerOf(Window window, std::uintptr_t id) {
    auto it = timers().find({window.id, id});
    if (it == timers().end()) return nullptr;
    if (!it->second) {
        timers().erase(it);
        return nullptr;
    }
    return it->second.data();
}

struct KeyPair {
    int vk;
    int qt;
};

// Searched from either side, by virtualKeyOf and qtKeyOf. Each code stands once in its column, so
// the two lookups undo each other; a duplicate would make the first entry win.
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},      {12, Qt::Key_Clear},    {13, Qt::Key_Return},
    {16, Qt::Key_Shift},    {17, Qt::Key_Control}, {18, Qt::Key_Alt},      {19, Qt::Key_Pause},
    {20, Qt::Key_CapsLock}, {27, Qt::Key_Escape},  {32, Qt::Key_Space},    {33, Qt::Key_PageUp},
    {34, Qt::Key_PageDown}, {35, Qt::Key_End},     {36, Qt::Key_Home},     {37, Qt::Key_Left},
    {38, Qt::Key_Up},       {39, Qt::Key_Right},   {40, Qt::Key_Down},     {44, Qt::Key_Print},
    {45, Qt::Key_Insert},   {46, Qt::Key_Delete},  {47, Qt::Key_Help},     {93, Qt::Key_Menu},
    {144, Qt::Key_NumLock}, {145, Qt::Key_ScrollLock},
};

}  // namespace

bool setTimer(Window window, std::uintptr_t id, int milliseconds, TimerProc proc) {
    QWidget* widget = widgetOf(window);
    if (!widget || !proc) return false;
    QTimer* timer = timerOf(window, id);
    if (!timer) {
        // The widget as parent makes Qt delete the timer together with the window.
        timer = new QTimer(widget);
        timers()[{window.id, id}] = timer;
    }
    // A reused timer is still connected to its earlier proc; without this both would be called on
    // each tick.
    timer->disconnect();
    QObject::connect(timer, &QTimer::timeout, [window, id, proc] { proc(window, kTimerMessage, id, sinceStart()); });
    // A QTimer with interval 0 fires on every pass of the event loop, so 0 and negative values
    // become 1 ms.
    timer->start(std::max(milliseconds, 1));
    return true;
}

bool killTimer(Window window, std::uintptr_t id) {
    QTimer* timer = timerOf(window, id);
    if (!timer) return false;
    timers().erase({window.id, id});
    delete timer;
    return true;
}

bool hasTimer(Window window, std::uintptr_t id) { return timerOf(window, id) != nullptr; }

bool setCapture(Window window) {
    QWidget* widget = widgetOf(window);
    if (!widget) return false;
    widget->grabMouse();
    return true;
}

void releaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

Window captureWindow() { return QWidget::mouseGrabber() ? windowOf(QWidget::mouseGrabber()) : Window{}; }

QPoint cursorPos() { return QCursor::pos(); }

Window windowFromPoint(QPoint screen) {
    QWidget* widget = QApplication::widgetAt(screen);
    return widget ? windowOf(widget) : Window{};
}

bool pointerOver(Window window, QPoint lastSeen) {
    QWidget* widget = widgetOf(window);
    if (!widget || !widget->underMouse() || !widget->isVisible()) return windowFromPoint(cursorPos()) == window;
    const QPoint at = lastSeen;
    QWidget* top = widget->window();
    const QWindow* own = top->windowHandle();
    // Which of two windows of the program is on top at a point is the
    // server's knowledge; a shot hole in the top-level is widgetAt's.
    if (!own || top->testAttribute(Qt::WA_TransparentForMouseEvents)) return windowFromPoint(at) == window;
    for (const QWindow* other : QGuiApplication::topLevelWindows())
        if (other != own && other->isVisible() && other->frameGeometry().contains(at))
            return windowFromPoint(at) == window;
    const QPoint local = top->mapFromGlobal(at);
    if (!top->rect().contains(local) || (!top->mask().isEmpty() && !top->mask().contains(local))) return false;
    QWidget* under = top->childAt(local);
    return (under ? under : top) == widget;
}

bool postKeyDown(Window window, int virtualKey, std::uint32_t keyData) {
    QWidget* widget = widgetOf(window);
    if (!widget) return false;
    // With keyData 0x001E0001 the scan code is 0x1E (30) and the count is 1.
    const quint32 scanCode = keyData >> 16 & 0xFF;
    const int count = int(keyData & 0xFFFF);
    // The event queue takes ownership of the event. It carries no text and no modifiers, so a
    // receiver has to work from the key codes.
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, qtKeyOf(virtualKey), Qt::NoModifier, scanCode,
                                                      quint32(virtualKey), 0, QString(), false, quint16(count)));
    return true;
}

// F5 gives 112 + 4 = 116. Enter on the keypad and Backtab share 13 and 9 with Return and Tab, so
// qtKeyOf does not bring those two back.
int virtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Enter) return 13;
    if (qtKey == Qt::Key_Backtab) return 9;
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

int qtKeyOf(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + (virtualKey - '0');
    if (virtualKey >= 112 && virtualKey <= 135) return Qt::Key_F1 + (virtualKey - 112);
    for (const KeyPair& k : kKeys)
        if (k.vk == virtualKey) return k.qt;
    return Qt::Key_unknown;
}

// Shift and Alt together give 1 | 4 = 5.
int shiftStateOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int mouseButtonsOf(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace murvo::platform::gdi
