// Drawing at a fractional device pixel ratio (the whole process runs at
// scale factor 1.5): logical pixels become blocks of one or two physical
// pixels that tile the surface, so no line or stroke is ever dropped.
#include "platform/gdi/Gdi.h"
#include "support/PixelArt.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gdi = murvo::platform::gdi;
using Art = murvo::testing::PixelArt;
using murvo::testing::pixelArt;

namespace {

// Set before the test main builds the application, which reads it once.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "1.5");

TEST(FractionalSurface, BlocksOfOneOrTwoPixelsTileTheSurface) {
    ASSERT_TRUE(kScaled);
    QWidget window;
    window.resize(5, 2);
    ASSERT_EQ(window.devicePixelRatioF(), 1.5);
    const gdi::Dc windowDc = gdi::getWindowDc(gdi::windowOf(&window));
    const gdi::Dc dc = gdi::createCompatibleDc(windowDc);
    const gdi::Bitmap bitmap = gdi::createCompatibleBitmap(windowDc, 5, 2);
    const gdi::Bitmap initial = gdi::selectObject(dc, bitmap);
    EXPECT_EQ(gdi::bitmapSize(bitmap), QSize(5, 2));
    gdi::patBlt(dc, 0, 0, 5, 2, gdi::rop::Whiteness);
    // Logical pixel x covers physical [floor(1.5 x), floor(1.5 (x + 1))); the
    // last physical column lies past the logical size and is left black.
    for (int x = 0; x < 5; ++x) gdi::setPixel(dc, x, 1, x % 2 ? 0xFF0000 : 0x0000FF);
    EXPECT_EQ(pixelArt(gdi::bitmapImage(bitmap)), (Art{".......?", "rbbrbbr?", "rbbrbbr?"}));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(gdi::getPixel(dc, x, 1), x % 2 ? 0xFF0000u : 0x0000FFu) << x;
    // Block for block onto the window at the same ratio.
    gdi::bitBlt(windowDc, 0, 0, 5, 2, dc, 0, 0, gdi::rop::SrcCopy);
    EXPECT_EQ(pixelArt(gdi::windowSurface(gdi::windowOf(&window))), pixelArt(gdi::bitmapImage(bitmap)));
    gdi::selectObject(dc, initial);
    gdi::deleteObject(bitmap);
    gdi::deleteDc(dc);
    gdi::deleteDc(windowDc);
}

}  // namespace
