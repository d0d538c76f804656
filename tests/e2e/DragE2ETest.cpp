// Quick clicks on the window's drag areas and its status line, as xdotool
// and touchpad taps deliver them (press and release 1 ms apart), on a real X
// server with openbox: none of them may leave the window following the
// pointer.

#include "E2ETest.h"
#include "MurvoE2E.h"

namespace murvo::e2e {
namespace {

class DragE2ETest : public E2ETest {};

TEST_F(DragE2ETest, AQuickClickThenAPointerMoveLeavesTheWindowInPlace) {
    ProgramRun run = start();
    const auto window = waitForMainWindow(session, run.pid());
    ASSERT_TRUE(window);
    const Rect at = *windowGeometry(session, *window);

    // Points in the window's pixels; the status line last, as its click
    // opens the home page.
    const struct {
        const char* name;
        int x, y;
    } places[] = {{"title bar", 200, 12}, {"background", 200, 200}, {"monitor", 14, 38},
                  {"preview", 100, 100},  {"status line", 415, 335}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        const std::string x = std::to_string(at.x + place.x), y = std::to_string(at.y + place.y);
        ASSERT_TRUE(
            session.run({"xdotool", "mousemove", "--sync", x, y, "mousedown", "1", "sleep", "0.001", "mouseup", "1"})
                .ok());
        // The move is a command of its own: within one command the program
        // has been seen to get the move before the release, which is a real
        // drag.
        ASSERT_TRUE(session.run({"xdotool", "mousemove_relative", "--sync", "200", "0"}).ok());
        // A move left running would take the window along with the pointer.
        EXPECT_FALSE(waitUntil([&] { return windowGeometry(session, *window) != std::optional<Rect>(at); }, 500ms))
            << *windowGeometry(session, *window) << " from " << at;
        // Back over the window; a move still running would follow here too.
        ASSERT_TRUE(session.run({"xdotool", "mousemove", "--sync", x, y}).ok());
        EXPECT_FALSE(waitUntil([&] { return windowGeometry(session, *window) != std::optional<Rect>(at); }, 300ms))
            << *windowGeometry(session, *window) << " from " << at;
    }
    EXPECT_TRUE(run.running());
}

}  // namespace
}  // namespace murvo::e2e
