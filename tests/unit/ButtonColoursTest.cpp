// The button's colour routines: system colour codes, the channel shift with
// its scale-blue, avoid-extremes and invert options, and the palette each
// face style derives from the back colours.
#include "button/ButtonColours.h"

#include <gtest/gtest.h>

namespace button = murvo::button;
namespace gdi = murvo::platform::gdi;
using gdi::rgb;

namespace {

// The high bit marks a system colour code, and the rest is an index into the injected table, so
// the fixed colours keep these results independent of the desktop theme.
TEST(ButtonColours, TranslateColour) {
    const gdi::FixedSystemColours system;
    EXPECT_EQ(button::translateColour(0x8000000F, system), rgb(236, 233, 216)) << "button face";
    EXPECT_EQ(button::translateColour(0x80000012, system), rgb(0, 0, 0)) << "button text";
    EXPECT_EQ(button::translateColour(0x80000005, system), rgb(255, 255, 255)) << "window";
    EXPECT_EQ(button::translateColour(0x00123456, system), 0x00123456u) << "an RGB value stays";
    // An unknown index gives 0, the same value as black button text, so a caller cannot tell the
    // two apart from the result.
    EXPECT_EQ(button::translateColour(0x800000FF, system), 0u) << "no such system colour";
}

TEST(ButtonColours, ShiftColour) {
    struct Case {
        const char* label;
        gdi::Colour colour;
        int delta;
        bool scaleBlue, avoidExtremes, invert;
        gdi::Colour expected;
        // The delta is passed by reference: avoid-extremes may negate it or replace a zero, and
        // the caller sees the value finally used.
        int deltaAfter;
    };
    // Colours hold red in the lowest byte. White by 10 clamps back to white, so avoid-extremes
    // retries with -10: red 255 - 10 = 245, green and blue 256 - 10 = 246.
    const Case cases[] = {
        {"lighter grey", 0xC0C0C0, 36, false, false, false, rgb(228, 229, 229), 36},
        {"darker grey", 0xC0C0C0, -36, false, false, false, rgb(156, 157, 157), -36},
        {"white stays white", 0xFFFFFF, 10, false, false, false, 0xFFFFFF, 10},
        {"white avoided: the delta turns round", 0xFFFFFF, 10, false, true, false, rgb(245, 246, 246), -10},
        {"black avoided with no delta takes 64", 0x000000, 0, false, true, false, rgb(64, 64, 64), 64},
        {"white avoided with no delta takes -64", 0xFFFFFF, 0, false, true, false, rgb(191, 192, 192), -64},
        {"invert of black", 0x000000, 0, false, false, true, 0xFFFFFF, 0},
        // Green and blue read with 256/255, so a zero shift still moves them.
        {"no shift", rgb(10, 192, 128), 0, false, false, false, rgb(10, 193, 129), 0},
        // Blue moves by delta x blue / 192, truncated: 217 + 54.
        {"scale blue", rgb(0, 0, 216), 48, true, false, false, rgb(48, 48, 255), 48},
        {"scale blue downward", 0xFFFFFF, -32, true, false, false, rgb(223, 224, 214), -32},
        // Both signs land on an extreme; the second try stands.
        {"both signs extreme", 0x808080, 200, false, true, false, 0x000000, -200},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, since the call may write to it and the table is const.
        int d = c.delta;
        EXPECT_EQ(button::shiftColour(c.colour, d, c.scaleBlue, c.avoidExtremes, c.invert), c.expected) << c.label;
        EXPECT_EQ(d, c.deltaAfter) << c.label;
    }
}

// With deltas up to 100 no grey reaches an extreme in both directions, so the retry always finds a
// usable colour; the 200 in the table above is too large for that.
TEST(ButtonColours, ShiftColourOverEveryChannelValue) {
    for (int v = 0; v <= 255; ++v) {
        for (int delta : {-100, -36, 0, 36, 100}) {
            const gdi::Colour grey = rgb(v, v, v);
            int d = delta;
            const gdi::Colour plain = button::shiftColour(grey, d);
            d = delta;
            const gdi::Colour inverted = button::shiftColour(grey, d, false, false, true);
            // No channel of the plain result exceeds 255, so the subtraction never borrows between
            // bytes and complements each channel separately.
            EXPECT_EQ(inverted, 0xFFFFFF - plain) << v << " " << delta;
            d = delta;
            const gdi::Colour avoided = button::shiftColour(grey, d, false, true);
            EXPECT_NE(avoided, 0u) << v << " " << delta;
            EXPECT_NE(avoided, 0xFFFFFFu) << v << " " << delta;
            // Only red can be checked by plain clamping; green and blue may come out one higher,
            // as 192 read as 193 does.
            EXPECT_EQ(gdi::redOf(plain), std::clamp(v + delta, 0, 255)) << "red is shifted directly";
        }
    }
}

TEST(ButtonColours, DerivedPalettePerStyle) {
    const gdi::FixedSystemColours system;
    // This is what code 0x8000000F resolves to, so the expectations also need derivePalette to
    // translate its inputs.
    const gdi::Colour face = rgb(236, 233, 216);
    struct Case {
        const char* label;
        int style;
        button::ButtonPalette expected;
    };
    // Rounded scales blue and soft's face does not: white by -32 gives blue 256 - 42 = 214, while
    // soft's face has blue 217 + 31 = 248, with red and green clamped at 255.
    const Case cases[] = {
        {"classic", 0, {face, face, rgb(223, 224, 224), face}},
        {"rounded", 2, {0xFFFFFF, rgb(223, 224, 214), rgb(223, 224, 214), 0xFFFFFF}},
        {"etched", 3, {face, rgb(140, 141, 141), rgb(171, 173, 173), face}},
        {"soft", 7, {rgb(255, 255, 248), rgb(112, 113, 113), rgb(144, 145, 139), rgb(255, 255, 248)}},
    };
    for (const Case& c : cases) {
        const button::ButtonPalette p = button::derivePalette(c.style, 0x8000000F, 0x8000000F, system);
        EXPECT_EQ(p.face, c.expected.face) << c.label;
        EXPECT_EQ(p.dark, c.expected.dark) << c.label;
        EXPECT_EQ(p.light, c.expected.light) << c.label;
        // Both back colours are the same here, so this cannot show which one was used; the check
        // after the loop can.
        EXPECT_EQ(p.hoverFace, c.expected.hoverFace) << c.label;
    }
    // The hover face follows the hover back colour, not the back colour.
    EXPECT_EQ(button::derivePalette(0, 0x8000000F, 0x0000FF, system).hoverFace, 0x0000FFu);
}

}  // namespace
