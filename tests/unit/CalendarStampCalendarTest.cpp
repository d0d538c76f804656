// The main window's calendar: its fixed look, its corner at the centre of the
// surface and the unit switch around the drawing. With the recording surface
// the 18 point fonts give 33 pixel cells and "2024/9月 " in 24 points is 96
// wide and 30 high.

#include "compose/StampCalendar.h"

#include "support/TextDrawPrinter.h"

#include <QDate>

#include <gtest/gtest.h>

#include <stdexcept>

namespace murvo::compose {

namespace {

using Draw = RecordingTextSurface::Draw;

constexpr size_t kPass = 1 + 7 + 30;  // heading, labels, the days of September

TEST(StampCalendar, LookAndPlaceOnA1024By768Screen) {
    RecordingTextSurface surface(QSize(1024, 768), 15.0);
    stampMonthCalendar(surface, QDate(2024, 9, 15), "/");
    const auto& draws = surface.draws();
    ASSERT_EQ(draws.size(), 9 * kPass) << "eight outline passes, then the face";

    const TextFont title{"Arial", 24, true}, text{"Arial", 18, true};
    const QColor black(0, 0, 0);
    const QPoint outline[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
    // The first day row is round(label row + 22.5 + 2): the half goes to the
    // even neighbour, 444 for the label rows 419 and 420, 446 for 421.
    const int firstRow[9] = {444, 444, 444, 446, 446, 444, 444, 446, 444};
    for (size_t pass = 0; pass < 9; ++pass) {
        const QPoint offset = pass < 8 ? outline[pass] : QPoint(0, 0);
        const bool face = pass == 8;
        const Draw* d = &draws[pass * kPass];
        // The reference corner is the centre pixel (512, 384); the heading
        // is right-aligned to 512 + 7 x 33 + 2.
        EXPECT_EQ(d[0], (Draw{QPoint(649, 384) + offset, "2024/9月 ", face ? QColor(230, 230, 255) : black, title,
                              SurfaceUnit::Pixels}))
            << "pass " << pass;
        EXPECT_EQ(d[1], (Draw{QPoint(512 + 33 + 10 - 27, 420) + offset, " 日 ", face ? QColor(255, 255, 220) : black,
                              text, SurfaceUnit::Pixels}))
            << "pass " << pass;
        EXPECT_EQ(d[8], (Draw{QPoint(512 + 33 - 9 + offset.x(), firstRow[pass]), "1", face ? QColor(220, 220, 220) : black, text,
                              SurfaceUnit::Pixels}))
            << "pass " << pass;
        EXPECT_EQ(d[8 + 14].text, "15");
        EXPECT_EQ(d[8 + 14].colour, face ? QColor(255, 130, 155) : black) << "pass " << pass;
    }
    EXPECT_EQ(surface.unit(), SurfaceUnit::Twips);
}

TEST(StampCalendar, CornerAtTheCentreOfTheSurface) {
    struct Case {
        const char* label;
        QSize pixels;
        double twipsPerPixel;
        QPoint corner;
    };
    const Case cases[] = {
        {"96 dpi", {1024, 768}, 15.0, {512, 384}},
        {"halves go to the even neighbour", {1365, 767}, 15.0, {682, 384}},
        {"and up when that is even", {1367, 769}, 15.0, {684, 384}},
        // The surface is the screen in physical pixels: at 192 dpi its twips
        // are 7.5 per pixel and the corner stays at the centre.
        {"192 dpi", {1920, 1080}, 7.5, {960, 540}},
    };
    for (const Case& c : cases) {
        RecordingTextSurface surface(c.pixels, c.twipsPerPixel);
        stampMonthCalendar(surface, QDate(2024, 9, 15), "/");
        const Draw* face = &surface.draws()[8 * kPass];
        EXPECT_EQ(face[0].topLeft.y(), c.corner.y()) << c.label;
        EXPECT_EQ(face[1].topLeft.x(), c.corner.x() + 16) << c.label;
    }
}

TEST(StampCalendar, HeadingUsesTheRegionalSeparator) {
    RecordingTextSurface surface;
    stampMonthCalendar(surface, QDate(2026, 2, 3), ".");
    EXPECT_EQ(surface.draws().back().text, "28");
    EXPECT_EQ(surface.draws()[8 * (1 + 7 + 28)].text, "2026.2月 ");
}

TEST(StampCalendar, FailureLeavesTheSurfaceInTwips) {
    // A centre beyond 16 bits overflows the corner before anything is drawn.
    RecordingTextSurface surface(QSize(70000, 768), 15.0);
    EXPECT_THROW(stampMonthCalendar(surface, QDate(2024, 9, 15), "/"), std::overflow_error);
    EXPECT_TRUE(surface.draws().empty());
    EXPECT_EQ(surface.unit(), SurfaceUnit::Twips);
}

}  // namespace
}  // namespace murvo::compose
