// The picture on the button's face, pixel by pixel: the transparent key
// colour of bitmaps, icons through their own mask, the five sizes, the
// shrink-only scaling of transparent bitmaps and the embossed disabled look.
#include "ButtonPixels.h"
#include "button/ButtonColours.h"
#include "button/ButtonPicture.h"

#include <gtest/gtest.h>

#include <functional>

namespace button = murvo::button;
namespace gdi = murvo::platform::gdi;
using button::Rect;
using button::test::PixelSurface;
using gdi::Colour;
using gdi::rgb;

namespace {

constexpr Colour kFace = rgb(236, 233, 216), kMagenta = rgb(255, 0, 255), kRed = rgb(255, 0, 0);

// The alpha channel is 255 for every pixel, because qRgb fills it in. A bitmap made here is
// therefore fully opaque, and a pixel that shows the face beneath can only come from the key
// colour, never from alpha.
QImage imageOf(int w, int h, const std::function<Colour(int, int)>& colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = colour(x, y);
            // The channels are copied one by one through the accessors, so nothing here depends on
            // the order in which Colour and QRgb pack their bytes.
            image.setPixel(x, y, qRgb(gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c)));
        }
    return image;
}

// Checks every pixel of the surface against expected(x, y).
void expectPixels(const PixelSurface& s, int w, int h, const std::function<Colour(int, int)>& expected,
                  const char* label) {
    // Counts every wrong pixel, but only the first five are reported singly; the closing check
    // then gives the total. A picture that is off by one pixel would otherwise flood the log with
    // hundreds of failures.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (s.at(x, y) != expected(x, y) && ++wrong <= 5)
                ADD_FAILURE() << label << ": pixel " << x << "," << y << " is " << std::hex << s.at(x, y) << " not "
                              << expected(x, y);
    EXPECT_EQ(wrong, 0) << label;
}

// 16 x 16 on a magenta background (so the top-left pixel is magenta): a red
// diagonal and a black square.
Colour sample(int x, int y) {
    // The condition x > 0 keeps the top-left pixel magenta although it lies on the diagonal. The
    // square covers columns 9 to 13 and rows 2 to 6, so it never meets the diagonal and the order
    // of the two tests does not matter.
    if (x == y && x > 0) return kRed;
    if (x >= 9 && x <= 13 && y >= 2 && y <= 6) return 0;
    return kMagenta;
}

TEST(ButtonPicture, MagentaKeyShowsTheFaceBeneath) {
    const gdi::FixedSystemColours system;
    const gdi::Bitmap bitmap = gdi::createBitmapFromImage(imageOf(16, 16, sample));
    PixelSurface face(20, 20, kFace);
    // Taken after the bitmap and the surface exist, so the later comparison sees only objects that
    // the drawing itself creates and does not delete.
    const int before = gdi::liveObjects();
    // The target runs from 2 to 18 and from 3 to 19 with right and bottom exclusive. That is
    // exactly 16 x 16, so this case involves no scaling.
    button::drawTransparentBitmap(face.dc(), {2, 3, 18, 19}, bitmap, {}, 16, 16, system);
    EXPECT_EQ(gdi::liveObjects(), before) << "the work surfaces and masks are deleted";
    expectPixels(face, 20, 20, [](int x, int y) {
        const bool inside = x >= 2 && x < 18 && y >= 3 && y < 19;
        if (!inside) return kFace;
        // Surface pixel (3, 4) comes from sample(1, 1) and must be red, while (2, 3) comes from
        // sample(0, 0) and must show the face.
        const Colour p = sample(x - 2, y - 3);
        return p == kMagenta ? kFace : p;
    }, "key colour");
    // The bitmap belongs to the test. The drawing only borrows it, so it is deleted here, after
    // the last use.
    gdi::deleteObject(bitmap);
}

TEST(ButtonPicture, TransparentBitmapShrinksButNeverGrows) {
    const gdi::FixedSystemColours system;
    // Key in the top-left corner, red elsewhere: 4 x 2.
    const gdi::Bitmap bitmap = gdi::createBitmapFromImage(imageOf(4, 2, [](int x, int y) {
        return x == 0 && y == 0 ? kMagenta : kRed;
    }));
    // The width and height give the area the scaled bitmap covers from the target's top-left
    // corner. keySampled tells whether the key pixel survives the scaling and leaves a hole there.
    struct Case {
        const char* label;
        Rect target;
        int redWidth, redHeight;
        bool keySampled;
    };
    // The first target is 8 x 6 and would allow a scale of 2, but the bitmap stays 4 x 2. The
    // second is 8 x 1: the height allows only 1/2, and applying it to both sides gives 2 x 1
    // instead of a stretched 4 x 1.
    const Case cases[] = {
        {"a larger target: natural size at its top-left", {1, 1, 9, 7}, 4, 2, true},
        // Halving samples source columns 1 and 3, so the key pixel is not among them.
        {"half as high: both halved, aspect kept", {1, 1, 9, 2}, 2, 1, false},
    };
    for (const Case& c : cases) {
        PixelSurface face(10, 8, kFace);
        button::drawTransparentBitmap(face.dc(), c.target, bitmap, {}, 4, 2, system);
        expectPixels(face, 10, 8, [&c](int x, int y) {
            const int dx = x - c.target.left, dy = y - c.target.top;
            const bool drawn = dx >= 0 && dy >= 0 && dx < c.redWidth && dy < c.redHeight &&
                               !(c.keySampled && dx == 0 && dy == 0);
            return drawn ? kRed : kFace;
        }, c.label);
    }
    gdi::deleteObject(bitmap);
}

// Describes a picture on a W x H button face. The picture's own size is read from the picture, and
// the enabled flag keeps its default, so a test of the disabled look has to clear it afterwards.
// The result holds the surface's device context, so the surface must outlive it.
button::PictureOnFace onFace(const PixelSurface& s, const gdi::Picture& picture, int W, int H, int pixels, Rect rect) {
    button::PictureOnFace p;
    p.surface = s.dc();
    p.width = W;
    p.height = H;
    p.picture = picture;
    p.pictureWidth = picture.size().width();
    p.pictureHeight = picture.size().height();
    p.picturePixels = pixels;
    p.pictureRect = rect;
    return p;
}

TEST(ButtonPicture, Sizes) {
    const gdi::FixedSystemColours system;
    // Red with the key colour in its top-left pixel only.
    const gdi::Picture picture = gdi::Picture::fromImage(
        imageOf(10, 10, [](int x, int y) { return x == 0 && y == 0 ? kMagenta : kRed; }), gdi::Picture::Kind::Bitmap);
    // The rectangle handed to the drawing and the one from the layout differ only in the pressed
    // row. Their difference, 7 - 6 = 1 in both directions, is the shift expected of the filled
    // picture.
    struct Case {
        const char* label;
        int pixels;
        Rect rect;      // handed to DrawPicture
        Rect layout;    // the layout's rectangle
        Rect drawn;     // where the picture lands
        int keyWidth, keyHeight;  // the key pixel grown by the nearest-pixel scaling
    };
    // The key pixel is one tenth of the picture, so its size follows the scale: 1.6, 2.4 and 1.8
    // each give 2 pixels, and filling 80 x 30 gives 8 x 3. For the fitted row the width would
    // allow (80 - 12) / 10 = 6.8, so the height decides, and centring gives (80 - 18) / 2 = 31 and
    // (30 - 18) / 2 = 6.
    const Case cases[] = {
        {"16 pixels at the rectangle", 16, {6, 7, 22, 23}, {6, 7, 22, 23}, {6, 7, 22, 23}, 2, 2},
        {"24 pixels", 24, {6, 3, 30, 27}, {6, 3, 30, 27}, {6, 3, 30, 27}, 2, 2},
        // (30 - 12) / 10 = 1.8 is the smaller scale: 18 x 18, centred.
        {"fit enlarges a small picture", 48, {0, 0, 48, 48}, {0, 0, 48, 48}, {31, 6, 49, 24}, 2, 2},
        {"fill stretches over the button", 40, {6, 6, 46, 24}, {6, 6, 46, 24}, {0, 0, 80, 30}, 8, 3},
        {"fill, pressed: shifted by one", 40, {7, 7, 47, 25}, {6, 6, 46, 24}, {1, 1, 80, 30}, 8, 3},
    };
    for (const Case& c : cases) {
        PixelSurface face(80, 30, kFace);
        const int before = gdi::liveObjects();
        button::drawPicture(onFace(face, picture, 80, 30, c.pixels, c.layout), c.rect, 80, 0, system);
        EXPECT_EQ(gdi::liveObjects(), before) << c.label;
        expectPixels(face, 80, 30, [&c](int x, int y) {
            const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
            // This has no lower bound and is also true left of or above the picture. It must only
            // be used together with inside, which excludes those pixels.
            const bool key = x - c.drawn.left < c.keyWidth && y - c.drawn.top < c.keyHeight;
            return inside && !key ? kRed : kFace;
        }, c.label);
    }
}

TEST(ButtonPicture, IconsUseTheirOwnMask) {
    const gdi::FixedSystemColours system;
    // Opaque magenta top-left: an icon has no key colour.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    // Eight opaque pixels in the key colour on an otherwise transparent image. If the icon went
    // through the key colour path they would vanish; through the mask they appear at row 2,
    // columns 2 to 9.
    for (int i = 0; i < 8; ++i) image.setPixel(i, 0, qRgba(255, 0, 255, 255));
    const gdi::Picture icon = gdi::Picture::fromImage(image, gdi::Picture::Kind::Icon);
    PixelSurface face(20, 20, kFace);
    button::drawPicture(onFace(face, icon, 20, 20, 16, {2, 2, 18, 18}), {2, 2, 18, 18}, 20, 0, system);
    expectPixels(face, 20, 20, [](int x, int y) { return y == 2 && x >= 2 && x < 10 ? kMagenta : kFace; }, "icon");
}

TEST(ButtonPicture, DisabledShowsALightSilhouetteUnderADarkerOne) {
    const gdi::FixedSystemColours system;
    // The black square covers 4 to 11 in both directions of the picture. Drawn at (4, 4) it lands
    // on 8 to 15 of the surface.
    const gdi::Picture picture = gdi::Picture::fromImage(imageOf(16, 16, [](int x, int y) {
        return x >= 4 && x < 12 && y >= 4 && y < 12 ? Colour(0) : kMagenta;
    }), gdi::Picture::Kind::Bitmap);
    PixelSurface face(24, 24, kFace);
    // A known colour is set first so that the last check can tell whether the drawing restored it.
    gdi::setTextColour(face.dc(), rgb(128, 128, 128));  // whatever a caption left behind
    button::PictureOnFace p = onFace(face, picture, 24, 24, 16, {4, 4, 20, 20});
    p.enabled = false;
    const int before = gdi::liveObjects();
    button::drawPicture(p, {4, 4, 20, 20}, 24, 0, system);
    EXPECT_EQ(gdi::liveObjects(), before);
    const Colour light = button::shifted(0xC0C0C0, 36), dark = button::shifted(0xC0C0C0, -36);
    expectPixels(face, 24, 24, [&](int x, int y) {
        // The dark square is tested first because it lies on top. The light one sits one pixel up
        // and left, so only its row 7 and its column 7 remain visible.
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return dark;
        if (x >= 7 && x < 15 && y >= 7 && y < 15) return light;
        return kFace;
    }, "disabled");
    EXPECT_EQ(gdi::getPixel(face.dc(), 0, 0), kFace);
    // Setting a text colour returns the previous one, so this call reads the value the drawing
    // left behind.
    EXPECT_EQ(gdi::setTextColour(face.dc(), 0), rgb(128, 128, 128)) << "the text colour is put back";
}

TEST(ButtonPicture, NoPictureDrawsNothing) {
    const gdi::FixedSystemColours system;
    PixelSurface face(4, 4, kFace);
    // The rectangle covers the whole 4 x 4 surface, so any fill made for an empty picture would
    // change a checked pixel.
    button::drawPicture(onFace(face, {}, 4, 4, 16, {0, 0, 4, 4}), {0, 0, 4, 4}, 4, 0, system);
    expectPixels(face, 4, 4, [](int, int) { return kFace; }, "none");
}

}  // namespace
