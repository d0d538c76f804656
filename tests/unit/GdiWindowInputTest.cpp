// The window services of the raster layer: timers that call back from the
// event loop, the pointer and the window under it (outlines honoured),
// posted key-down messages, and the Windows key, shift and button codes.
#include "platform/gdi/WindowInput.h"

#include "KeyPresses.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace gdi = murvo::platform::gdi;

namespace {

struct Tick {
    gdi::Window window;
    unsigned message;
    std::uintptr_t id;
};
std::vector<Tick> ticks;
void record(gdi::Window w, unsigned message, std::uintptr_t id, std::uint32_t) { ticks.push_back({w, message, id}); }
void other(gdi::Window, unsigned, std::uintptr_t, std::uint32_t) { ticks.push_back({{}, 0, 0}); }

TEST(GdiTimers, CallBackFromTheEventLoopUntilKilled) {
    ticks.clear();
    auto* widget = new QWidget;
    const gdi::Window w = gdi::windowOf(widget);
    ASSERT_TRUE(gdi::setTimer(w, 237, 5, record));
    EXPECT_TRUE(ticks.empty()) << "nothing before the event loop runs";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 2; }));
    EXPECT_EQ(ticks[0].window, w);
    EXPECT_EQ(ticks[0].message, gdi::kTimerMessage);
    EXPECT_EQ(ticks[0].id, 237u);

    // The same id again replaces the callback.
    ASSERT_TRUE(gdi::setTimer(w, 237, 5, other));
    ticks.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }));
    EXPECT_EQ(ticks[0].id, 0u);

    EXPECT_TRUE(gdi::killTimer(w, 237));
    EXPECT_FALSE(gdi::killTimer(w, 237));
    EXPECT_FALSE(gdi::hasTimer(w, 237));
    ticks.clear();
    QTest::qWait(30);
    EXPECT_TRUE(ticks.empty());

    // A timer ends with its window.
    ASSERT_TRUE(gdi::setTimer(w, 9, 5, record));
    delete widget;
    EXPECT_FALSE(gdi::hasTimer(w, 9));
    EXPECT_FALSE(gdi::setTimer(w, 9, 5, record)) << "a gone window takes no timer";
}

TEST(GdiPointer, TheWindowUnderThePointerHonoursItsOutline) {
    QWidget top;
    top.setGeometry(50, 50, 100, 60);
    auto* child = new QWidget(&top);
    child->setGeometry(10, 10, 20, 20);
    child->setMask(QRegion(0, 0, 10, 10));
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    EXPECT_EQ(gdi::windowFromPoint(child->mapToGlobal(QPoint(5, 5))), gdi::windowOf(child));
    EXPECT_EQ(gdi::windowFromPoint(child->mapToGlobal(QPoint(15, 15))), gdi::windowOf(&top)) << "outside the outline";
    EXPECT_EQ(gdi::windowFromPoint(QPoint(3000, 3000)), gdi::Window{});
    QCursor::setPos(123, 45);
    EXPECT_EQ(gdi::cursorPos(), QPoint(123, 45));

    ASSERT_TRUE(gdi::setCapture(gdi::windowOf(child)));
    EXPECT_EQ(gdi::captureWindow(), gdi::windowOf(child));
    gdi::releaseCapture();
    EXPECT_EQ(gdi::captureWindow(), gdi::Window{});
}

// The hover check's answer from the program's own knowledge agrees with
// the window tree's wherever the pointer is: in the window, outside its
// outline, over a sibling stacked on it, over another window of the
// program lying on it, and over nothing.
TEST(GdiPointer, OverAWindowAgreesWithTheWindowUnderThePointer) {
    QWidget top;
    top.setGeometry(50, 50, 200, 100);
    auto* button = new QWidget(&top);
    button->setGeometry(10, 10, 80, 40);
    button->setMask(QRegion(0, 0, 60, 40));
    auto* above = new QWidget(&top);
    above->setGeometry(70, 10, 20, 20);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QWidget popup;
    popup.setGeometry(100, 70, 40, 40);  // over the button's outlined part
    // Qt's crossing events have the pointer inside the button.
    button->setAttribute(Qt::WA_UnderMouse);
    const struct {
        const char* where;
        QPoint local;  // in the button
        bool popupShown;
        bool over;
    } cases[] = {
        {"inside", {5, 5}, false, true},
        {"inside, bottom right of the outline", {59, 39}, false, true},
        {"in the rectangle, outside the outline", {65, 35}, false, false},
        {"over a sibling stacked on the button", {62, 5}, false, false},
        {"outside, in the top-level", {5, 45}, false, false},
        {"outside every window", {-100, -100}, false, false},
        {"under another window of the program", {50, 30}, true, false},
        {"beside that other window", {5, 5}, true, true},
    };
    for (const auto& c : cases) {
        popup.setVisible(c.popupShown);
        if (c.popupShown) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        }
        const QPoint at = button->mapToGlobal(c.local);
        QCursor::setPos(at);
        button->setAttribute(Qt::WA_UnderMouse);
        const bool tree = gdi::windowFromPoint(gdi::cursorPos()) == gdi::windowOf(button);
        EXPECT_EQ(tree, c.over) << c.where << " (the window tree)";
        EXPECT_EQ(gdi::pointerOver(gdi::windowOf(button), at), c.over) << c.where;
    }
    // Without Qt's record of the pointer inside, or with the button hidden,
    // the tree is asked where the pointer really is, whatever was last seen.
    popup.hide();
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    button->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_TRUE(gdi::pointerOver(gdi::windowOf(button), QPoint(-100, -100)));
    button->setAttribute(Qt::WA_UnderMouse);
    button->hide();
    EXPECT_FALSE(gdi::pointerOver(gdi::windowOf(button), button->mapToGlobal(QPoint(5, 5))));
}

TEST(GdiKeys, APostedKeyDownCarriesItsKeyData) {
    QWidget w;
    murvo::button::test::KeyPresses presses(true);
    w.installEventFilter(&presses);
    ASSERT_TRUE(gdi::postKeyDown(gdi::windowOf(&w), 39, 0x004D0001));
    EXPECT_TRUE(presses.seen.empty()) << "posted, not sent";
    QApplication::processEvents();
    ASSERT_EQ(presses.seen.size(), 1u);
    EXPECT_EQ(presses.seen[0], (std::array<quint32, 4>{quint32(Qt::Key_Right), 0x4D, 39, 1}));
    EXPECT_FALSE(gdi::postKeyDown(gdi::Window{}, 39, 1));
}

TEST(GdiKeys, CodesOfTheWindowsInterface) {
    struct Case {
        Qt::Key qt;
        int vk;
    };
    const Case cases[] = {{Qt::Key_A, 65},      {Qt::Key_Z, 90},     {Qt::Key_0, 48},     {Qt::Key_9, 57},
                          {Qt::Key_Space, 32},  {Qt::Key_Return, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Shift, 16},
                          {Qt::Key_Left, 37},   {Qt::Key_Up, 38},    {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
                          {Qt::Key_F1, 112},    {Qt::Key_F12, 123},  {Qt::Key_Delete, 46}, {Qt::Key_Tab, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(gdi::virtualKeyOf(c.qt), c.vk) << c.vk;
        EXPECT_EQ(gdi::qtKeyOf(c.vk), int(c.qt)) << c.vk;
    }
    EXPECT_EQ(gdi::virtualKeyOf(Qt::Key_Enter), 13) << "the keypad's Enter is Enter too";
    EXPECT_EQ(gdi::virtualKeyOf(Qt::Key_Dead_Grave), 0);
    EXPECT_EQ(gdi::qtKeyOf(255), int(Qt::Key_unknown));
    EXPECT_EQ(gdi::shiftStateOf(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(gdi::shiftStateOf(Qt::ControlModifier | Qt::KeypadModifier), 2);
    EXPECT_EQ(gdi::mouseButtonsOf(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(gdi::mouseButtonsOf(Qt::RightButton | Qt::BackButton), 2);
}

}  // namespace
