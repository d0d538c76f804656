// The placement rule of the main window, in twips.

#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace murvo::shell {
namespace {

// Both clamps run for each axis: first up to 0, then down to the screen size less the window size
// of 6435 x 5190. On 28800 x 16200 the limits are 28800 - 6435 = 22365 and 16200 - 5190 = 11010.
// The order matters on a narrow screen, where x = -50 first becomes 0 and then 4800 - 6435 =
// -1635; the other order would end at 0.
TEST(WindowPlacement, LowerClampThenUpperClamp) {
    struct Case {
        const char* label;
        int x, y;
        double screenW, screenH;
        int expectedX, expectedY;
    };
    const Case cases[] = {
        {"inside stays", 4545, 3000, 28800, 16200, 4545, 3000},
        {"negative becomes zero", -15, -1, 28800, 16200, 0, 0},
        {"beyond the right and bottom edges", 30000, 16000, 28800, 16200, 22365, 11010},
        {"exactly at the limit stays", 22365, 11010, 28800, 16200, 22365, 11010},
        // The upper limit wins: the right edge lies on the screen edge.
        {"screen narrower than the window", -50, 10, 4800, 3600, -1635, -1590},
        {"limit rounded to whole twips", 9999, 0, 12800.5, 16200, 6366, 0},
    };
    for (const Case& c : cases) {
        const TwipsPoint p = placeWindow(c.x, c.y, c.screenW, c.screenH, 6435, 5190);
        EXPECT_EQ(p.x, c.expectedX) << c.label;
        EXPECT_EQ(p.y, c.expectedY) << c.label;
    }
}

// Half of the screen size less the window size, with the fraction cut off: (28800 - 6435) / 2 =
// 11182.5 gives 11182.
TEST(WindowPlacement, CentredPositionTruncatesTowardZero) {
    struct Case {
        const char* label;
        // Twips, as for the window: at 96 dpi a pixel is 1440 / 96 = 15 twips, so 1024 pixels make
        // 15360.
        double screenW, screenH;
        int expectedX, expectedY;
    };
    const Case cases[] = {
        {"1920 x 1080 at 96 dpi", 28800, 16200, 11182, 5505},
        {"1024 x 768 at 96 dpi", 15360, 11520, 4462, 3165},
        // Negative differences truncate toward zero, not down.
        {"screen smaller than the window", 4800, 3600, -817, -795},
    };
    for (const Case& c : cases) {
        const TwipsPoint p = centredPosition(c.screenW, c.screenH, 6435, 5190);
        EXPECT_EQ(p.x, c.expectedX) << c.label;
        EXPECT_EQ(p.y, c.expectedY) << c.label;
    }
}

}  // namespace
}  // namespace murvo::shell
