// The window outline of each button shape, pixel by pixel on small buttons:
// the corner trims per face style, the slanted edges, the widening of
// slanted buttons and the clip ellipse of the ovals.
#include "button/ButtonOutline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace button = murvo::button;
namespace gdi = murvo::platform::gdi;
using Art = std::vector<std::string>;

namespace {

// The region over the button's own pixels, '#' inside.
Art pixels(gdi::Rgn region, int W, int H) {
    Art rows;
    for (int y = 0; y < H; ++y) {
        std::string row;
        for (int x = 0; x < W; ++x) row += gdi::ptInRegion(region, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The cut is H + 1, so 20 high needs 21 + 5 = 26. Narrower buttons grow by 5 until they reach
// that: 24 becomes 29, passing 26, while 1 goes through 6, 11, 16 and 21 to 26.
TEST(ButtonOutline, SlantedButtonsWidenInFiveStepsToFitTheirCut) {
    struct Case {
        const char* label;
        int W, H, expected;
    };
    const Case cases[] = {
        {"20 high and 24 wide: the first width with 5 beside the cut", 24, 20, 29},
        {"30 wide keeps its width", 30, 20, 30},
        {"26 is exactly enough", 26, 20, 26},
        {"very narrow", 1, 20, 26},
    };
    for (const Case& c : cases) EXPECT_EQ(button::slantedWidth(c.W, c.H), c.expected) << c.label;
}

// leftCut is how far the left slant reaches in, and faceRight is where the right slant begins to
// take from the width. With a cut of 4 on 10 pixels they are 4 and 10 for a left slant, 0 and 6
// for a right slant, and 4 and 6 for both.
TEST(ButtonOutline, ShapesAndCornerTrims) {
    struct Case {
        const char* label;
        int shape, style;
        bool enabled;
        int W, H;
        Art expected;
        int leftCut, faceRight;
    };
    const Case cases[] = {
        {"style 0: the whole control", 0, 0, true, 6, 4, {"######", "######", "######", "######"}, 0, 6},
        {"style 1: exactly the four corner pixels", 0, 1, true, 6, 4, {".####.", "######", "######", ".####."}, 0, 6},
        {"style 3 enabled: bottom-left and top-right", 0, 3, true, 6, 4, {"#####.", "######", "######", ".#####"}, 0, 6},
        {"style 3 disabled keeps all four", 0, 3, false, 6, 4, {"######", "######", "######", "######"}, 0, 6},
        {"style 2: rounded corners", 0, 2, true, 7, 5,
         {"..###..", ".#####.", "#######", ".#####.", "..###.."}, 0, 7},
        {"style 7 like style 2", 0, 7, true, 7, 5, {"..###..", ".#####.", "#######", ".#####.", "..###.."}, 0, 7},
        // The cut is H + 1 = 4 wide: the bottom-left corner moves right by 4.
        {"left slant, style 2: only the right corners", 1, 2, true, 10, 3,
         {"########..", ".########.", "..######.."}, 4, 10},
        {"right slant, style 2: only the left corners", 2, 2, true, 10, 3,
         {"..#####...", ".#######..", "..#######."}, 0, 6},
        {"parallelogram: no trims", 3, 2, true, 10, 3, {"#######...", ".#######..", "..#######."}, 4, 6},
        // The ellipse's box is one pixel larger than the control, like the rectangle's.
        {"oval: no trims", 4, 2, true, 7, 5, {"..####.", ".######", "#######", "#######", ".######"}, 0, 7},
    };
    for (const Case& c : cases) {
        const button::Outline o = button::buildOutline(c.shape, c.style, c.enabled, c.W, c.H);
        EXPECT_EQ(pixels(o.window, c.W, c.H), c.expected) << c.label;
        EXPECT_EQ(o.leftCut, c.leftCut) << c.label;
        EXPECT_EQ(o.faceRight, c.faceRight) << c.label;
        // Only the ovals, shapes 4 and up, carry a clip region; for the others the handle is null.
        EXPECT_EQ(bool(o.ellipseClip), c.shape >= 4) << c.label;
        // Both regions belong to the caller of buildOutline. For shapes below 4 the second call
        // passes a null handle.
        gdi::deleteObject(o.window);
        gdi::deleteObject(o.ellipseClip);
    }
}

// On 9 by 7 pixels the plain oval's clip covers rows 1 to 6 and at most columns 1 to 8, the
// outlined one's rows 2 to 5 and columns 2 to 7.
TEST(ButtonOutline, OutlinedOvalClipsOnePixelFurtherIn) {
    const int W = 9, H = 7;
    const button::Outline oval = button::buildOutline(4, 0, true, W, H);
    const button::Outline outlined = button::buildOutline(6, 0, true, W, H);
    const Art inner = {".........", "...####..", "..######.", ".########", ".########", "..######.", "...####.."};
    const Art further = {".........", ".........", "...####..", "..######.", "..######.", "...####..", "........."};
    EXPECT_EQ(pixels(oval.ellipseClip, W, H), inner);
    EXPECT_EQ(pixels(outlined.ellipseClip, W, H), further);
    // The list holds copies of the outlines, but the copied handles name the same regions, so they
    // are deleted once, here.
    for (const button::Outline& o : {oval, outlined}) {
        gdi::deleteObject(o.window);
        gdi::deleteObject(o.ellipseClip);
    }
}

// Runs 7 shapes with 8 styles and frees the two regions handed out each time. A helper region left
// behind by buildOutline in any of the 56 calls would keep the live count above its starting
// value.
TEST(ButtonOutline, TemporaryRegionsAreDeleted) {
    const int before = gdi::liveObjects();
    for (int shape = 0; shape <= 6; ++shape) {
        for (int style = 0; style <= 7; ++style) {
            // At 20 high a slant takes 21 pixels, so a width of 30 leaves 9 beside it.
            const button::Outline o = button::buildOutline(shape, style, true, 30, 20);
            gdi::deleteObject(o.window);
            gdi::deleteObject(o.ellipseClip);
        }
    }
    EXPECT_EQ(gdi::liveObjects(), before);
}

}  // namespace
