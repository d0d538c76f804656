// Dragging the window by its drag areas, clicks that must not move it, the
// place a move may leave it in, and the frame's cursors.

#include "WindowHarness.h"

#include "platform/WindowManagement.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace murvo {
namespace {

using testing::WindowHarness;

// A loaded window, and the mouse as the window system delivers it: every
// event at a fixed point of the screen, whatever the window does meanwhile.
class WindowDrag : public ::testing::Test {
protected:
    void SetUp() override { window_ = &h_.load(); }

    void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    }
    void press(QWidget* target, QPoint global) {
        send(target, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    }
    void moveHeld(QWidget* target, QPoint global) {
        send(target, QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton);
    }
    void moveFree(QWidget* target, QPoint global) { send(target, QEvent::MouseMove, global, Qt::NoButton, {}); }
    void release(QWidget* target, QPoint global) {
        send(target, QEvent::MouseButtonRelease, global, Qt::LeftButton, {});
    }

    WindowHarness h_;
    app::MainWindow* window_ = nullptr;
};

struct Area {
    const char* name;
    std::function<QWidget*(const shell::MainControls&)> control;  // null: the window's background
    QPoint at;                                                    // in the control's (or window's) pixels
    bool drags;
};

const Area kAreas[] = {
    {"background", nullptr, {200, 200}, true},
    {"title bar", [](const shell::MainControls& c) { return c.titleBar; }, {40, 8}, true},
    {"monitor", [](const shell::MainControls& c) { return c.monitor; }, {2, 2}, true},
    {"preview", [](const shell::MainControls& c) { return c.preview; }, {10, 10}, true},
    {"status line", [](const shell::MainControls& c) { return c.statusLine; }, {3, 3}, false},
    {"interval label", [](const shell::MainControls& c) { return c.intervalLabel; }, {3, 3}, false},
    {"order label", [](const shell::MainControls& c) { return c.orderLabel; }, {3, 3}, false},
};

TEST_F(WindowDrag, OnlyADragAreaMovedPastTheDragDistanceMovesTheWindow) {
    const int distance = platform::dragDistance();
    ASSERT_GT(distance, 1);
    for (const Area& area : kAreas) {
        SCOPED_TRACE(area.name);
        window_->move(300, 200);
        QApplication::processEvents();
        QWidget* target = area.control ? area.control(window_->controls()) : window_;
        ASSERT_EQ(window_->childAt(target->mapTo(window_, area.at)), area.control ? target : nullptr)
            << "the point lies on the control";
        const QPoint start = window_->pos();
        const QPoint p = target->mapToGlobal(area.at);
        auto movedBy = [&](QPoint offset) { return area.drags ? start + offset : start; };

        // A click, however quick, never moves the window, nor does a move after it.
        press(target, p);
        release(target, p);
        moveFree(target, p + QPoint(200, 0));
        EXPECT_EQ(window_->pos(), start) << "click";

        // Held: nothing until the pointer has gone the drag distance, then the
        // point pressed stays under the pointer.
        press(target, p);
        moveHeld(target, p + QPoint(distance - 1, 0));
        EXPECT_EQ(window_->pos(), start) << "inside the drag distance";
        moveHeld(target, p + QPoint(distance - 1, 1));
        EXPECT_EQ(window_->pos(), movedBy({distance - 1, 1})) << "at the drag distance";
        moveHeld(target, p + QPoint(60, 40));
        EXPECT_EQ(window_->pos(), movedBy({60, 40}));
        // Back inside the distance the drag goes on.
        moveHeld(target, p + QPoint(1, 0));
        EXPECT_EQ(window_->pos(), movedBy({1, 0}));
        release(target, p + QPoint(1, 0));

        // After the release the window stays, wherever the pointer goes.
        moveFree(target, p + QPoint(200, 100));
        EXPECT_EQ(window_->pos(), movedBy({1, 0})) << "after the release";
    }
}

TEST_F(WindowDrag, OtherButtonsDoNotDrag) {
    QWidget* bar = window_->controls().titleBar;
    const QPoint start = window_->pos();
    const QPoint p = bar->mapToGlobal(QPoint(40, 8));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        send(bar, QEvent::MouseButtonPress, p, button, button);
        send(bar, QEvent::MouseMove, p + QPoint(100, 30), Qt::NoButton, button);
        send(bar, QEvent::MouseButtonRelease, p + QPoint(100, 30), button, {});
    }
    // A second button during a left drag ends it.
    press(bar, p);
    send(bar, QEvent::MouseMove, p + QPoint(100, 30), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    moveHeld(bar, p + QPoint(120, 30));
    EXPECT_EQ(window_->pos(), start);
}

TEST_F(WindowDrag, ADragThatEndsOffTheScreenIsClampedOnRelease) {
    QWidget* bar = window_->controls().titleBar;
    const QPoint p = bar->mapToGlobal(QPoint(40, 8));
    const QPoint start = window_->pos();
    press(bar, p);
    moveHeld(bar, p - QPoint(0, start.y() + 44));
    EXPECT_EQ(window_->pos(), QPoint(start.x(), -44)) << "held: the window follows the pointer";
    release(bar, p - QPoint(0, start.y() + 44));
    EXPECT_EQ(window_->pos(), QPoint(start.x(), 0));
    EXPECT_EQ(window_->frame().position().y, 0);
}

TEST_F(WindowDrag, AWindowMovedOffTheScreenIsClampedAsAtStartUp) {
    // 1920 x 1080 at 96 dpi, a 429 x 346 window: the lower clamp first, then
    // the upper one; a place on the screen is kept.
    const struct {
        QPoint movedTo;
        QPoint kept;
    } cases[] = {
        {{300, -44}, {300, 0}},      {{-50, 200}, {0, 200}},       {{1800, 900}, {1491, 734}},
        {{-10, 2000}, {0, 734}},     {{1491, 734}, {1491, 734}},  {{123, 45}, {123, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.movedTo.x() << ", " << c.movedTo.y());
        window_->move(c.movedTo);
        QApplication::processEvents();
        EXPECT_EQ(window_->pos(), c.kept);
        if (c.kept != c.movedTo) {
            EXPECT_EQ(window_->frame().position().y, c.kept.y() * 15);
        }
    }
}

TEST(WindowCursors, EachCursorKeepsItsOwnHotSpot) {
    WindowHarness h;
    const shell::MainControls& c = h.load().controls();
    EXPECT_EQ(c.minimiseImage->cursor().hotSpot(), QPoint(6, 0));
    EXPECT_EQ(c.closeImage->cursor().hotSpot(), QPoint(6, 0));
    EXPECT_EQ(c.statusLine->cursor().hotSpot(), QPoint(6, 2));
    // The window system caches a cursor by its picture with the first hot
    // spot it was given: a shared picture would give both the same hot spot.
    EXPECT_NE(c.statusLine->cursor().pixmap().cacheKey(), c.closeImage->cursor().pixmap().cacheKey());
    EXPECT_FALSE(c.statusLine->cursor().pixmap().isNull());
}

}  // namespace
}  // namespace murvo
