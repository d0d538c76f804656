// The gallery picture: a drawn button in every cell of the style x shape x
// look grid and in the picture-size row, and looks that differ where the
// style says they do.
#include "button/gallery/ButtonGallery.h"

#include <gtest/gtest.h>

namespace button = murvo::button;

namespace {

constexpr int kLabelW = button::kGalleryLabelWidth, kHeaderH = button::kGalleryHeaderHeight;
constexpr int kCellW = button::kGalleryCellWidth, kCellH = button::kGalleryCellHeight;

QImage cell(const QImage& gallery, int row, int look) {
    return gallery.copy(kLabelW + look * kCellW, kHeaderH + row * kCellH, kCellW, kCellH);
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
}

TEST(ButtonGallery, EveryStyleShapeAndLookIsDrawn) {
    const QImage gallery = button::renderGallery();
    const int looks = int(button::galleryLooks().size());
    ASSERT_EQ(looks, 6);
    ASSERT_GE(gallery.height(), kHeaderH + 56 * kCellH + kHeaderH);
    for (int row = 0; row < 56; ++row)
        for (int look = 0; look < looks; ++look)
            EXPECT_FALSE(blank(cell(gallery, row, look))) << "style " << row / 7 << " shape " << row % 7 << " look " << look;

    // Rounded rectangles: hover, pressed, default and disabled each look
    // different from the normal one; classic has no hover look.
    const int rounded = 2 * 7, classic = 0;
    for (int look = 1; look < looks; ++look) EXPECT_NE(cell(gallery, rounded, look), cell(gallery, rounded, 0)) << look;
    EXPECT_EQ(cell(gallery, classic, 1), cell(gallery, classic, 0));
    // Hot track at rest shows no outline, hovered it does.
    const int hotTrack = 5 * 7;
    EXPECT_NE(cell(gallery, hotTrack, 1), cell(gallery, hotTrack, 0));

    // The picture-size row below the grid.
    const QImage sizes = gallery.copy(
        kLabelW, kHeaderH + 56 * kCellH + button::kGalleryPictureGap + kHeaderH,
        5 * (button::kGalleryPictureButtonWidth + button::kGalleryPictureSpacing), button::kGalleryPictureButtonHeight);
    EXPECT_FALSE(blank(sizes));
}

}  // namespace
