// Where the caption and picture go: access keys from the caption, the face
// extents of each shape, and the caption and picture rectangles for every
// picture placement, with the clamps. Text is measured by a fixed rule
// (6 pixels a character, 12 a line) so the cases read as arithmetic.
#include "AccessKeyCases.h"
#include "button/AccessKey.h"
#include "button/CaptionLayout.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace button = murvo::button;
using button::Rect;

namespace {

TEST(ButtonCaption, AccessKey) {
    for (const auto& c : button::test::accessKeyCases())
        EXPECT_EQ(button::accessKeyOf(c.caption), QString(c.key)) << c.label;
    // Two bars in a caption stand for a line break, stored as CR LF; the measuring functions in
    // the tests below receive the text in that form.
    EXPECT_EQ(button::captionText("First||Second"), "First\r\nSecond");
}

// A slanted side gives up two thirds of its cut, rounded: a cut of 31 gives 20.67, so the face
// starts at 21, and on the right 80 - 20.67 gives 59. The expected values are left, width and
// right, with width = right - left, so the parallelogram has 59 - 21 = 38.
TEST(ButtonLayout, FaceExtentsPerShape) {
    struct Case {
        const char* label;
        int shape, W, leftCut, faceRight;
        button::FaceExtents expected;
    };
    const Case cases[] = {
        {"rectangle", 0, 80, 0, 80, {0, 80, 80}},
        {"left slant: two thirds of the cut", 1, 80, 31, 80, {21, 59, 80}},
        {"right slant", 2, 80, 0, 49, {0, 59, 59}},
        {"parallelogram", 3, 80, 31, 49, {21, 38, 59}},
        {"oval", 4, 80, 0, 80, {0, 80, 80}},
    };
    for (const Case& c : cases) {
        const button::FaceExtents e = button::faceExtents(c.shape, c.W, c.leftCut, c.faceRight);
        EXPECT_EQ(e.left, c.expected.left) << c.label;
        EXPECT_EQ(e.width, c.expected.width) << c.label;
        EXPECT_EQ(e.right, c.expected.right) << c.label;
    }
}

// Ignores the room offered, so text never wraps here and only explicit breaks make lines.
// "First\r\nSecond" measures 6 * 6 = 36 by 2 * 12 = 24.
QSize fixedMeasure(const QString& text, int, int) {
    const QStringList lines = text.split("\r\n");
    qsizetype longest = 0;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    return {int(longest) * 6, int(lines.size()) * 12};
}

TEST(ButtonLayout, CaptionAndPictureRectangles) {
    // Rectangles are left, top, right, bottom. The margin and the gap between picture and caption
    // are both 6: a left picture covers 6 to 22 and its caption starts at 28. In the centred group
    // 16 + 6 + 12 = 34 pixels leave 46, so it starts at 23. Without a caption the height of -3
    // gives a top of (30 + 3) div 2 = 16 and a bottom of 13, above the top. The long caption is 19
    // * 6 = 114 wide and would end at 120, but is cut at 80.
    struct Case {
        const char* label;
        int H;
        QString caption;
        int captionAlign, captionStyle, pictureAlign, picturePixels;
        bool hasPicture;
        Rect caption_, picture;
    };
    // An 80-pixel-wide rectangle button; "OK" measures 12 x 12.
    const Case cases[] = {
        {"centred, no picture", 30, "OK", 2, 0, 0, 16, false, {34, 9, 46, 21}, {}},
        {"embossed: 2 pixels wider and higher", 30, "OK", 2, 1, 0, 16, false, {33, 8, 47, 22}, {}},
        {"engraved likewise", 30, "OK", 2, 2, 0, 16, false, {33, 8, 47, 22}, {}},
        {"left aligned beside a left picture", 30, "OK", 0, 0, 0, 16, true, {28, 9, 40, 21}, {6, 7, 22, 23}},
        {"right aligned beside a right picture", 30, "OK", 1, 0, 2, 16, true, {40, 9, 52, 21}, {58, 7, 74, 23}},
        {"picture, 6 pixels, caption, centred", 30, "OK", 2, 0, 1, 16, true, {45, 9, 57, 21}, {23, 7, 39, 23}},
        {"caption, 6 pixels, picture, centred", 30, "OK", 2, 0, 3, 16, true, {23, 9, 35, 21}, {41, 7, 57, 23}},
        // (H - th - 16) div 2 for the picture, 18 pixels lower for the caption.
        {"picture on top", 50, "OK", 2, 0, 4, 16, true, {34, 29, 46, 41}, {32, 11, 48, 27}},
        {"picture below", 50, "OK", 2, 0, 5, 16, true, {34, 12, 46, 24}, {32, 26, 48, 42}},
        {"no caption: th counts as -3", 30, "", 2, 0, 0, 16, true, {48, 16, 48, 13}, {6, 7, 22, 23}},
        {"fill size takes no room", 30, "OK", 2, 0, 0, 40, true, {34, 9, 46, 21}, {6, 6, 46, 24}},
        // Wider than the face: the clamp cuts it at the face's right edge.
        {"clamped", 30, "A very long caption", 0, 0, 0, 16, false, {6, 9, 80, 21}, {}},
        {"two lines", 40, "First||Second", 2, 0, 0, 16, false, {22, 8, 58, 32}, {}},
    };
    for (const Case& c : cases) {
        button::LayoutInput in;
        in.width = 80;
        in.height = c.H;
        in.faceRight = 80;
        in.caption = c.caption;
        in.captionAlign = c.captionAlign;
        in.captionStyle = c.captionStyle;
        in.pictureAlign = c.pictureAlign;
        in.picturePixels = c.picturePixels;
        in.hasPicture = c.hasPicture;
        const button::Layout out = button::layoutCaptionAndPicture(in, fixedMeasure);
        EXPECT_EQ(out.caption, c.caption_) << c.label;
        // Without a picture the rectangle is only carried over from the input, so there is nothing
        // to compare in those rows.
        if (c.hasPicture) {
            EXPECT_EQ(out.picture, c.picture) << c.label;
        }
    }
}

// The room offered for the text is the face less 6 pixels on each side, less the picture along the
// axis it occupies. For a side picture that is 80 - 24 - 12 = 44 wide; the 6-pixel gap beside the
// picture is not taken off. A picture on top leaves 40 - 12 - 24 = 4 in height.
TEST(ButtonLayout, MeasuringRoomLeavesPictureAndMargins) {
    struct Case {
        const char* label;
        int pictureAlign;
        bool hasPicture;
        int width, height;
    };
    const Case cases[] = {
        {"no picture", 0, false, 80 - 12, 40 - 12},
        {"side picture", 2, true, 80 - 24 - 12, 40 - 12},
        {"picture on top", 4, true, 80 - 12, 40 - 12 - 24},
    };
    for (const Case& c : cases) {
        button::LayoutInput in;
        in.width = 80;
        in.height = 40;
        in.faceRight = 80;
        in.caption = "First||Second";
        in.pictureAlign = c.pictureAlign;
        in.picturePixels = 24;
        in.hasPicture = c.hasPicture;
        QString seen;
        int w = 0, h = 0;
        // The callback records what the layout asks for and returns a fixed size; the resulting
        // layout is ignored. Had it not been called, the empty text and zero sizes would fail the
        // checks.
        button::layoutCaptionAndPicture(in, [&](const QString& text, int width, int height) {
            seen = text;
            w = width;
            h = height;
            return QSize(10, 10);
        });
        EXPECT_EQ(seen, "First\r\nSecond") << c.label;
        EXPECT_EQ(w, c.width) << c.label;
        EXPECT_EQ(h, c.height) << c.label;
    }
}

// hasPicture is left at its default here. The previous rectangle has to come back unchanged, not
// emptied, so a caller can pass in the last result on each new layout.
TEST(ButtonLayout, WithoutAPictureThePictureRectangleStays) {
    button::LayoutInput in;
    in.width = 80;
    in.height = 30;
    in.faceRight = 80;
    in.caption = "OK";
    in.previousPictureRect = {10, 10, 20, 20};
    EXPECT_EQ(button::layoutCaptionAndPicture(in, fixedMeasure).picture, (Rect{10, 10, 20, 20}));
}

}  // namespace
