// The calendar stamp's layout against a surface of known text sizes: every
// character is half the point size wide, every text 1.25 times the point size
// high. With the fonts below the cell is 36 pixels ("Wed" in the 20 point day
// font, 30, wider than the 18 point label font's 27) and the heading
// "2024/9月 " in 24 points is 96 wide and 30 high.

#include "compose/CalendarStamp.h"

#include "support/TextDrawPrinter.h"

#include <QDate>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace murvo::compose {

namespace {

using Draw = RecordingTextSurface::Draw;

// Packs a colour with red in the lowest byte: rgb(1, 2, 3) is 1 + 512 + 196608 = 197121.
constexpr qint32 rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
// Every role has a colour of its own, so a text drawn in the colour of another role cannot pass
// unnoticed. The fonts below differ in name and size for the same reason.
constexpr qint32 kTitle = rgb(1, 2, 3), kLabel = rgb(4, 5, 6), kDay = rgb(7, 8, 9), kToday = rgb(10, 11, 12),
                 kTrim = rgb(13, 14, 15);

const TextFont kTitleFont{"T", 24, true}, kLabelFont{"L", 18, true}, kDayFont{"D", 20, false};

// A stamp with every size and colour fixed, its corner at (100, 50), working in pixels on a
// recording surface. No trim style is set, and the default draws the face alone. Tests change
// single properties before calling draw(), so the numbers they expect all start from this setup.
struct Stamp {
    explicit Stamp(int year = 2024, int month = 9, QDate today = QDate(2024, 9, 15)) : stamp(today, "/") {
        surface.setUnit(SurfaceUnit::Pixels);
        stamp.setSurface(surface);
        stamp.setLeft(100);
        stamp.setTop(50);
        stamp.setYear(year);
        stamp.setMonth(month);
        stamp.setBackground(kTrim);
        stamp.setTitleFont("T");
        stamp.setTitleFontSize(24);
        stamp.setTitleBold(1);
        stamp.setTitleColour(kTitle);
        stamp.setLabelFont("L");
        stamp.setLabelFontSize(18);
        stamp.setLabelBold(1);
        stamp.setLabelColour(kLabel);
        stamp.setDayFont("D");
        stamp.setDayFontSize(20);
        stamp.setDayBold(0);
        stamp.setDayColour(kDay);
        stamp.setTodayColour(kToday);
    }
    // Returns a reference to the list kept by the surface, so the result is valid only while this
    // object lives.
    const std::vector<Draw>& draw() {
        stamp.draw();
        return surface.draws();
    }

    RecordingTextSurface surface;
    CalendarStamp stamp;
};

// The inverse of rgb(): it takes the bytes apart from the lowest up, giving the QColor that the
// recorded text should carry.
QColor colour(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// One pass is the heading, seven labels, then the day numbers.
constexpr int kHeading = 0, kFirstLabel = 1, kFirstDay = 8;

TEST(CalendarStamp, OnePassAtItsExactPositions) {
    Stamp s;
    const auto& draws = s.draw();
    ASSERT_EQ(draws.size(), 8u + 30u);

    // Right-aligned to 2 pixels beyond the 7 x 36 grid: 100 + 252 + 2 - 96.
    EXPECT_EQ(draws[kHeading], (Draw{{258, 50}, "2024/9月 ", colour(kTitle), kTitleFont, SurfaceUnit::Pixels}));

    // The spaces belong to the labels: three characters of 9 pixels make the width of 27. The
    // first label therefore starts at 100 + 36 + 10 - 27 = 119.
    const char* labels[] = {" 日 ", " 一 ", " 二 ", " 三 ", " 四 ", " 五 ", " 六 "};
    for (int i = 0; i < 7; ++i) {
        // 27 wide, right-aligned 10 pixels beyond the cell's right edge; the
        // row starts 6 below the 30 high heading.
        EXPECT_EQ(draws[kFirstLabel + i],
                  (Draw{{100 + 36 * (i + 1) + 10 - 27, 86}, QString::fromUtf8(labels[i]), colour(kLabel), kLabelFont,
                        SurfaceUnit::Pixels}))
            << i;
    }

    // First row at round(86 + 22.5 + 2) = 110 (the half goes to the even
    // side), rows 25 apart; one digit is 10 wide. September 2024 starts on a
    // Sunday.
    struct Case {
        int day;
        QPoint topLeft;
    };
    // Day 10 is 9 cells after the first, which is column 2 of row 1. Its cell ends at 100 + 36 x 3
    // = 208, two digits take 20, so it starts at 188, and its row is at 110 + 25 = 135.
    const Case cases[] = {
        {1, {126, 110}},  {2, {162, 110}},  {7, {342, 110}},  {8, {126, 135}},  {9, {162, 135}},
        {10, {188, 135}}, {14, {332, 135}}, {22, {116, 185}}, {29, {116, 210}}, {30, {152, 210}},
    };
    for (const Case& c : cases) {
        const Draw& d = draws[kFirstDay + c.day - 1];
        EXPECT_EQ(d.text, QString::number(c.day));
        EXPECT_EQ(d.topLeft, c.topLeft) << "day " << c.day;
        EXPECT_EQ(d.font, kDayFont) << "day " << c.day;
        EXPECT_EQ(d.colour, colour(c.day == 15 ? kToday : kDay)) << "day " << c.day;
    }
}

TEST(CalendarStamp, MeasuredSizesRoundHalfToEven) {
    struct Case {
        const char* label;
        int top;
        int labelSize, daySize;
        int firstRowY;  // round(top + 30 + 6 + label height + 2)
        int cell;       // distance of the numbers 1 and 2
    };
    // The cell is the wider of the two measured widths of "Wed", rounded, plus 6. Label size 19
    // gives 28.5, rounded to 28, and a cell of 34; size 17 gives 25.5, rounded to 26, and a cell
    // of 32. The day size of 1 in those rows keeps the day font from deciding the width.
    const Case cases[] = {
        {"row 110.5 goes down to even", 50, 18, 20, 110, 36},
        {"row 111.5 goes up to even", 51, 18, 20, 112, 36},
        {"label font wider than the day font", 50, 20, 18, 50 + 36 + 25 + 2, 36},
        {"cell width 28.5 goes down to 28", 50, 19, 1, 50 + 36 + 24 + 2, 34},  // label height 23.75
        {"cell width 25.5 goes up to 26", 50, 17, 1, 50 + 36 + 21 + 2, 32},   // label height 21.25
        {"equal widths keep the cell", 50, 17, 17, 50 + 36 + 21 + 2, 32},
    };
    for (const Case& c : cases) {
        Stamp s;
        s.stamp.setTop(c.top);
        s.stamp.setLabelFontSize(c.labelSize);
        s.stamp.setDayFontSize(c.daySize);
        const auto& draws = s.draw();
        EXPECT_EQ(draws[kFirstDay].topLeft.y(), c.firstRowY) << c.label;
        // Both numbers have one digit and so the same width, which makes the distance of their
        // left edges equal to the cell width.
        EXPECT_EQ(draws[kFirstDay + 1].topLeft.x() - draws[kFirstDay].topLeft.x(), c.cell) << c.label;
    }
}

TEST(CalendarStamp, MonthShapes) {
    struct Case {
        const char* label;
        int year, month;
        int days, firstColumn, rows;
    };
    // The rows follow from the first column plus the days, divided by 7 and rounded up: 5 + 31 =
    // 36 needs six rows, while 0 + 28 fills four exactly and must not open a fifth.
    const Case cases[] = {
        {"starts on a Sunday", 2024, 9, 30, 0, 5},
        {"31 days from a Friday", 2024, 3, 31, 5, 6},
        {"31 days from a Saturday", 2025, 3, 31, 6, 6},
        {"February of a leap year", 2024, 2, 29, 4, 5},
        {"February from a Sunday, four rows exactly", 2026, 2, 28, 0, 4},
        {"December: the day after the last is in the next year", 2025, 12, 31, 1, 5},
    };
    for (const Case& c : cases) {
        Stamp s(c.year, c.month);
        const auto& draws = s.draw();
        // The loop below indexes the list by day, so a wrong number of texts has to end the test
        // first.
        ASSERT_EQ(draws.size(), size_t(kFirstDay + c.days)) << c.label;
        const int top = draws[kFirstDay].topLeft.y();
        // Collects the distinct heights of the day numbers; its size is the number of rows really
        // used.
        std::set<int> rows;
        for (int n = 1; n <= c.days; ++n) {
            const Draw& d = draws[kFirstDay + n - 1];
            ASSERT_EQ(d.text, QString::number(n)) << c.label;
            // The cell's right edge is 100 + 36 * (column + 1), and the
            // number is 10 pixels per digit.
            const int column = (c.firstColumn + n - 1) % 7;
            const int row = (c.firstColumn + n - 1) / 7;
            EXPECT_EQ(d.topLeft.x() + 10 * d.text.size(), 100 + 36 * (column + 1)) << c.label << ", day " << n;
            EXPECT_EQ(d.topLeft.y(), top + 25 * row) << c.label << ", day " << n;
            rows.insert(d.topLeft.y());
        }
        EXPECT_EQ(int(rows.size()), c.rows) << c.label;
    }
}

TEST(CalendarStamp, TrimStylesDrawTheirPassesInOrder) {
    struct Case {
        const char* label;
        int style;
        std::vector<QPoint> trimOffsets;
    };
    // Each offset is a direction times the depth of 3. Their order is part of the check, because
    // later passes paint over earlier ones.
    const Case cases[] = {
        {"no trim", 0, {}},
        {"outline in eight directions", 1, {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-3, 3}, {3, -3}, {-3, -3}, {3, 3}}},
        {"shadow down and right", 2, {{3, 3}}},
        {"any other style is no trim", 7, {}},
    };
    // Label text 25 high instead of 22.5: a half would round to the even
    // neighbour and so differently for odd and even corners.
    Stamp plain;
    // With 25 the first row is at 50 + 36 + 25 + 2 = 113, and a pass shifted by 3 lands exactly 3
    // lower. With 22.5 the unshifted row is 110, but the shifted one would be 113.5, rounded to
    // 114 instead of 113, and the simple shift expected below would not hold.
    plain.stamp.setLabelFontSize(20);
    // The untrimmed drawing serves as the pattern: every pass of the trimmed stamps is compared
    // with it text by text.
    const std::vector<Draw> face = plain.draw();
    for (const Case& c : cases) {
        Stamp s;
        s.stamp.setLabelFontSize(20);
        s.stamp.setTrimStyle(c.style);
        s.stamp.setTrimDepth(3);
        const auto& draws = s.draw();
        ASSERT_EQ(draws.size(), face.size() * (c.trimOffsets.size() + 1)) << c.label;
        // Runs one step beyond the offsets. That last pass is the face, which must come after all
        // trim passes, unshifted and in its own colours.
        for (size_t pass = 0; pass <= c.trimOffsets.size(); ++pass) {
            const bool last = pass == c.trimOffsets.size();
            for (size_t i = 0; i < face.size(); ++i) {
                Draw expected = face[i];
                if (!last) {
                    // The whole calendar again, shifted, every text in the trim colour.
                    expected.topLeft += c.trimOffsets[pass];
                    expected.colour = colour(kTrim);
                }
                EXPECT_EQ(draws[pass * face.size() + i], expected) << c.label << ", pass " << pass << ", text " << i;
            }
        }
    }
}

TEST(CalendarStamp, TodaysColour) {
    struct Case {
        const char* label;
        QDate today;
        int markedDay;  // 0: none
    };
    // Year, month and day must all agree for a number to be marked. An invalid date agrees with
    // nothing, so 0 stands for no marked day and never equals a number from 1 to 30.
    const Case cases[] = {
        {"today in the month shown", QDate(2024, 9, 15), 15},
        {"first of the month", QDate(2024, 9, 1), 1},
        {"last of the month", QDate(2024, 9, 30), 30},
        {"same day of another month", QDate(2024, 10, 15), 0},
        {"same month of another year", QDate(2023, 9, 15), 0},
        {"no date", QDate(), 0},
    };
    for (const Case& c : cases) {
        Stamp s(2024, 9, c.today);
        s.stamp.setTrimStyle(1);
        s.stamp.setTrimDepth(1);
        const auto& draws = s.draw();
        // A heading, seven labels and 30 days. With the outline there are eight trim passes before
        // the face, so the face starts at index 8 x 38 = 304.
        const size_t pass = 8 + 30;
        ASSERT_EQ(draws.size(), 9 * pass);
        for (int n = 1; n <= 30; ++n) {
            // The outline passes border today like every other number.
            for (size_t p = 0; p < 8; ++p)
                EXPECT_EQ(draws[p * pass + kFirstDay + n - 1].colour, colour(kTrim)) << c.label << ", day " << n;
            EXPECT_EQ(draws[8 * pass + kFirstDay + n - 1].colour, colour(n == c.markedDay ? kToday : kDay))
                << c.label << ", day " << n;
        }
    }
}

TEST(CalendarStamp, HeadingWiderThanTheGridMovesTheGridRight) {
    struct Case {
        const char* label;
        int titleSize;
        int headingX;
        int shift;
    };
    // The heading has 8 characters of half the title size. At 64 it is 256 wide, and right-aligned
    // it would start at 100 + 252 + 2 - 256 = 98, left of the corner. It starts at 100 instead,
    // and the grid moves right by 256 - 252 = 4.
    const Case cases[] = {
        {"as wide as the grid: still right-aligned", 63, 102, 0},  // 8 x 31.5 = 252 = 7 x 36
        {"4 pixels wider", 64, 100, 4},
        {"8 pixels wider", 65, 100, 8},
    };
    for (const Case& c : cases) {
        Stamp s;
        s.stamp.setTitleFontSize(c.titleSize);
        const auto& draws = s.draw();
        EXPECT_EQ(draws[kHeading].topLeft, QPoint(c.headingX, 50)) << c.label;
        // 119 and 126 are the places of the first label and the first number in an unshifted grid,
        // so the labels and the days must move by the same amount.
        EXPECT_EQ(draws[kFirstLabel].topLeft.x(), 119 + c.shift) << c.label;
        EXPECT_EQ(draws[kFirstDay].topLeft.x(), 126 + c.shift) << c.label;
        // The grid's right edge (day 7's cell) ends where the heading ends.
        if (c.shift > 0) {
            // Day 7 is one digit, 10 wide. For size 64 it ends at 342 + 4 + 10 = 356, and the
            // heading ends at 100 + 256 = 356. Without a shift the heading reaches 2 pixels beyond
            // the grid, so this holds only for the wider headings.
            EXPECT_EQ(draws[kFirstDay + 6].topLeft.x() + 10, 100 + 4 * c.titleSize) << c.label;
        }
    }
}

TEST(CalendarStamp, NumbersAreSixteenBitIntegers) {
    using Setter = void (CalendarStamp::*)(qint32);
    struct Case {
        const char* label;
        Setter set;
    };
    const Case cases[] = {
        {"BackgroundTrimS", &CalendarStamp::setTrimStyle},
        {"TrimSDepth", &CalendarStamp::setTrimDepth},
        {"Left", &CalendarStamp::setLeft},
        {"Top", &CalendarStamp::setTop},
        {"CalendarMonth", &CalendarStamp::setMonth},
        {"CalendarYear", &CalendarStamp::setYear},
        {"TitleFontSize", &CalendarStamp::setTitleFontSize},
        {"LabelFontSize", &CalendarStamp::setLabelFontSize},
        {"DayFontSize", &CalendarStamp::setDayFontSize},
    };
    for (const Case& c : cases) {
        // A new stamp for each setter, so no earlier value can influence the result. The setters
        // work without a surface, and the range is checked when the value is set, not when it is
        // drawn.
        CalendarStamp stamp(QDate(2024, 9, 15), "/");
        EXPECT_NO_THROW((stamp.*c.set)(32767)) << c.label;
        EXPECT_NO_THROW((stamp.*c.set)(-32768)) << c.label;
        EXPECT_THROW((stamp.*c.set)(32768), std::overflow_error) << c.label;
        EXPECT_THROW((stamp.*c.set)(-32769), std::overflow_error) << c.label;
    }
}

// The heading's left edge depends on the left property: 258 is 100 + 252 + 2 - 96, so the rejected
// 40000 has left the 100 in place.
TEST(CalendarStamp, AnOverflowLeavesThePropertyAsItWas) {
    Stamp s;
    EXPECT_THROW(s.stamp.setLeft(40000), std::overflow_error);
    EXPECT_EQ(s.draw()[kHeading].topLeft, QPoint(258, 50));
}

TEST(CalendarStamp, ColoursAndBoldKeepTheirMeaning) {
    Stamp s;
    // Colour values use 24 bits: white must not overflow.
    EXPECT_NO_THROW(s.stamp.setDayColour(rgb(255, 255, 255)));
    // Any value other than 0 means bold, not only 1 or -1.
    s.stamp.setTitleBold(-1);
    s.stamp.setLabelBold(2);
    s.stamp.setDayBold(0);
    const auto& draws = s.draw();
    EXPECT_EQ(draws[kFirstDay].colour, QColor(255, 255, 255));
    EXPECT_TRUE(draws[kHeading].font.bold);
    EXPECT_TRUE(draws[kFirstLabel].font.bold);
    EXPECT_FALSE(draws[kFirstDay].font.bold);
}

// Year and month are set so that the missing surface is the only thing left to complain about. The
// expected type is also distinct from the std::overflow_error of the setters, which is a runtime
// error and not a logic error.
TEST(CalendarStamp, NeedsASurface) {
    CalendarStamp stamp(QDate(2024, 9, 15), "/");
    stamp.setYear(2024);
    stamp.setMonth(9);
    EXPECT_THROW(stamp.draw(), std::logic_error);
}

}  // namespace
}  // namespace murvo::compose
