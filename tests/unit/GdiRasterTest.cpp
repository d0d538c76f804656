// The pixel rules of the raster layer, each on a tiny bitmap with every pixel
// checked: lines, rectangles, ellipses, regions, clipping, the focus
// rectangle and the raster operations of block transfers.
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gdi = murvo::platform::gdi;
using gdi::Colour;
using Art = std::vector<std::string>;

namespace {

// A Colour holds blue in the high byte, green in the middle and red in the low byte, so 0x0000FF
// is red. This is the reverse of Qt's QRgb, which has red above blue.
constexpr Colour kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Read in both directions: Canvas::art() looks a colour up to get its letter, and Canvas::draw()
// scans for the letter to get its colour. Letters and colours must therefore both stay unique, and
// '?' must stay free because art() uses it for a colour that isn't listed.
const std::map<Colour, char>& legend() {
    static const std::map<Colour, char> l = {{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}};
    return l;
}

// A memory context drawing into its own w x h colour bitmap, filled white.
struct Canvas {
    // The destructor deletes what these handles stand for, so a Canvas is used in place; a copy
    // would delete the same context and bitmap a second time.
    gdi::Dc dc;
    gdi::Bitmap bitmap, initial;
    Canvas(int w, int h, Colour fill = kWhite) {
        dc = gdi::createCompatibleDc({});
        bitmap = gdi::createBitmap(w, h, false);
        // The bitmap the context came with is kept so that the destructor can put it back. From
        // here on drawing on dc lands in the canvas's own bitmap.
        initial = gdi::selectObject(dc, bitmap);
        paint(fill);
    }
    ~Canvas() {
        // The order matters: the bitmap leaves the context before it is deleted, and the context
        // goes last because the selection needs it.
        gdi::selectObject(dc, initial);
        gdi::deleteObject(bitmap);
        gdi::deleteDc(dc);
    }
    void paint(Colour c) {
        const QSize s = gdi::bitmapSize(bitmap);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) gdi::setPixel(dc, x, y, c);
    }
    // Rows of the bitmap, one character per pixel from the legend.
    Art art() const {
        // Reads the bitmap itself and not the context through getPixel(), which answers
        // kInvalidColour outside a clip region. That lets the clipping test see the pixels beyond
        // the clip too.
        const QImage image = gdi::bitmapImage(bitmap);
        Art rows;
        for (int y = 0; y < image.height(); ++y) {
            std::string row;
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Repacks Qt's channel order into a Colour and drops alpha before the lookup.
                auto it = legend().find(gdi::rgb(qRed(p), qGreen(p), qBlue(p)));
                row += it == legend().end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Sets pixels through the context, so a clip region would apply. A character that is not in
    // the legend matches nothing and leaves its pixel as it was.
    void draw(const Art& rows) {
        for (int y = 0; y < int(rows.size()); ++y)
            for (int x = 0; x < int(rows[y].size()); ++x)
                for (const auto& [colour, ch] : legend())
                    if (ch == rows[y][x]) gdi::setPixel(dc, x, y, colour);
    }
};

// Selects a new pen and brush for the life of the object, then puts the old back.
struct Tools {
    // Tools borrows the context but takes over the pen and brush and deletes them at the end.
    // Declare it after its Canvas: locals are destroyed in reverse order, so the old tools go back
    // while the context still exists.
    gdi::Dc dc;
    gdi::Pen pen, oldPen;
    gdi::Brush brush, oldBrush;
    Tools(gdi::Dc d, gdi::Pen p, gdi::Brush b) : dc(d), pen(p), brush(b) {
        oldPen = gdi::selectObject(dc, pen);
        oldBrush = gdi::selectObject(dc, brush);
    }
    ~Tools() {
        gdi::selectObject(dc, oldPen);
        gdi::selectObject(dc, oldBrush);
        gdi::deleteObject(pen);
        gdi::deleteObject(brush);
    }
};

TEST(GdiLines, EndPointIsLeftOut) {
    struct Case {
        const char* label;
        std::vector<gdi::Point> points;
        Art expected;
    };
    // Each row lists the pixels a line touches from its start up to, but not including, its last
    // point. The upward line from (1,2) to (1,0) marks rows 2 and 1 and leaves row 0. The closed
    // square has no gap, because its left-out end was already drawn as the start of the first
    // segment. A line from a point to itself draws nothing.
    const Case cases[] = {
        {"horizontal", {{0, 0}, {3, 0}}, {"###..", ".....", "....."}},
        {"vertical upward", {{1, 2}, {1, 0}}, {".....", ".#...", ".#..."}},
        {"diagonal", {{0, 0}, {3, 3}}, {"#....", ".#...", "..#.."}},
        // The corner is the second segment's start, so only the last point is missing.
        {"two segments", {{0, 0}, {3, 0}, {3, 2}}, {"####.", "...#.", "....."}},
        {"closed square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {"###..", "#.#..", "###.."}},
        {"single point", {{2, 1}, {2, 1}}, {".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        Canvas canvas(5, 3);
        EXPECT_TRUE(gdi::polyline(canvas.dc, c.points));
        EXPECT_EQ(canvas.art(), c.expected) << c.label;
    }
}

TEST(GdiLines, LineToMovesTheCurrentPosition) {
    Canvas canvas(4, 3);
    gdi::moveTo(canvas.dc, 0, 0);
    // Draws x = 0 to 2 and leaves the position at (3,0), though that pixel is still white. The
    // next call starts there, marks (3,0) and (3,1), and leaves out (3,2).
    gdi::lineTo(canvas.dc, 3, 0);
    gdi::lineTo(canvas.dc, 3, 2);
    // The corner is drawn as the start of the second line.
    EXPECT_EQ(canvas.art(), (Art{"####", "...#", "...."}));
}

TEST(GdiLines, DottedPenRunsItsPatternAcrossSegments) {
    Canvas canvas(8, 2);
    Tools tools(canvas.dc, gdi::createPen(gdi::PenStyle::Dot, 1, kBlack), gdi::stockWhiteBrush());
    gdi::setBkMode(canvas.dc, gdi::BkMode::Transparent);
    // The pattern is three pixels on, three off. The join at x = 4 must not restart it: carried
    // on, the gap covers x = 3 to 5 and the row reads ###...##, while a restart would give
    // ###.###. instead.
    const gdi::Point points[] = {{0, 0}, {4, 0}, {8, 0}};
    gdi::polyline(canvas.dc, points);
    EXPECT_EQ(canvas.art(), (Art{"###...##", "........"}));
    // In opaque mode the gaps take the background colour.
    gdi::setBkMode(canvas.dc, gdi::BkMode::Opaque);
    gdi::setBkColour(canvas.dc, kRed);
    // A new polyline call begins the pattern afresh, so this row starts with three black pixels
    // although the previous call ended partway through a dash.
    const gdi::Point row[] = {{0, 1}, {8, 1}};
    gdi::polyline(canvas.dc, row);
    EXPECT_EQ(canvas.art()[1], "###rrr##");
}

TEST(GdiShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    struct Case {
        const char* label;
        gdi::PenStyle style;
        int width;
        bool hollow;
        Art expected;
    };
    // The figure is called with (1,1,5,4), whose right and bottom edges are excluded, so it covers
    // x = 1 to 4 and y = 1 to 3. Without a pen it loses one more column and row. A 2-pixel pen
    // grows inwards from the border, and in a figure three rows high the top and bottom strokes
    // meet, so no red is left.
    const Case cases[] = {
        {"solid pen", gdi::PenStyle::Solid, 1, false, {".....", ".####", ".#rr#", ".####", "....."}},
        {"null pen: one smaller", gdi::PenStyle::Null, 1, false, {".....", ".rrr.", ".rrr.", ".....", "....."}},
        {"hollow brush", gdi::PenStyle::Solid, 1, true, {".....", ".####", ".#..#", ".####", "....."}},
        {"2-pixel pen inside the figure", gdi::PenStyle::Solid, 2, false, {".....", ".####", ".####", ".####", "....."}},
    };
    for (const Case& c : cases) {
        Canvas canvas(5, 5);
        Tools tools(canvas.dc, gdi::createPen(c.style, c.width, kBlack),
                    c.hollow ? gdi::stockNullBrush() : gdi::createSolidBrush(kRed));
        EXPECT_TRUE(gdi::rectangle(canvas.dc, 1, 1, 5, 4));
        EXPECT_EQ(canvas.art(), c.expected) << c.label;
    }
}

TEST(GdiShapes, EllipseOutlineAndFill) {
    Canvas canvas(6, 6);
    Tools tools(canvas.dc, gdi::createPen(gdi::PenStyle::Solid, 1, kBlack), gdi::createSolidBrush(kRed));
    // The box ends before x = 5 and y = 5, so the figure is 5 x 5 pixels. The sixth row and column
    // of the canvas are there to show that nothing spills over.
    gdi::ellipse(canvas.dc, 0, 0, 5, 5);
    EXPECT_EQ(canvas.art(), (Art{".###..", "#rrr#.", "#rrr#.", "#rrr#.", ".###..", "......"}));
}

TEST(GdiRegions, Coverage) {
    struct Case {
        const char* label;
        gdi::Rgn region;
        Art expected;
    };
    const gdi::Point square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    // The slanted edge lies at x = 4 - y and a pixel counts when its x is smaller, which gives
    // rows of 4, 3, 2 and 1 pixels.
    const gdi::Point triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    // The square outlined twice: winding number 2 inside, an even crossing count.
    const gdi::Point twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // Here the slanted edge is x = y - 4, so row 4 gets no pixel, row 5 one and row 6 two. The
    // base at y = 7 is excluded like any bottom edge.
    const gdi::Point corner[] = {{0, 7}, {3, 7}, {0, 4}};
    const Case cases[] = {
        {"5 x 5 rectangle", gdi::createRectRgn(1, 1, 6, 6),
         {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        {"polygon of the same rectangle", gdi::createPolygonRgn(square, gdi::FillMode::Winding),
         {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        {"5 x 5 ellipse", gdi::createEllipticRgn(1, 1, 6, 6),
         {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
        {"triangle", gdi::createPolygonRgn(triangle, gdi::FillMode::Winding),
         {"####...", "###....", "##.....", "#......", ".......", ".......", "......."}},
        // The bottom-left trim of a rounded button: a 3-pixel corner.
        {"bottom corner triangle", gdi::createPolygonRgn(corner, gdi::FillMode::Winding),
         {".......", ".......", ".......", ".......", ".......", "#......", "##....."}},
        {"winding fills a doubled outline", gdi::createPolygonRgn(twice, gdi::FillMode::Winding),
         {"####...", "####...", "####...", "####...", ".......", ".......", "......."}},
        {"alternate leaves it empty", gdi::createPolygonRgn(twice, gdi::FillMode::Alternate),
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {"empty rectangle", gdi::createRectRgn(3, 3, 3, 5),
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
    };
    gdi::Brush black = gdi::stockBlackBrush();
    for (const Case& c : cases) {
        Canvas canvas(7, 7);
        // Filling an empty region also counts as success; the empty rectangle and the alternate
        // polygon simply change no pixel.
        EXPECT_TRUE(gdi::fillRgn(canvas.dc, c.region, black));
        EXPECT_EQ(canvas.art(), c.expected) << c.label;
        gdi::deleteObject(c.region);
    }
}

TEST(GdiRegions, Combine) {
    struct Case {
        const char* label;
        gdi::CombineMode mode;
        gdi::RegionKind kind;
        std::string expected;
    };
    // The operands cover x = 0 to 3 and x = 2 to 5 of a single row. Xor leaves 0 to 1 and 4 to 5,
    // two separate pieces, and is the one Complex result; the others each form one rectangle. Copy
    // takes the first operand and ignores the second.
    const Case cases[] = {
        {"and", gdi::CombineMode::And, gdi::RegionKind::Simple, "..##..."},
        {"or", gdi::CombineMode::Or, gdi::RegionKind::Simple, "######."},
        {"xor", gdi::CombineMode::Xor, gdi::RegionKind::Complex, "##..##."},
        {"diff", gdi::CombineMode::Diff, gdi::RegionKind::Simple, "##....."},
        {"copy", gdi::CombineMode::Copy, gdi::RegionKind::Simple, "####..."},
    };
    for (const Case& c : cases) {
        Canvas canvas(7, 1);
        gdi::Rgn a = gdi::createRectRgn(0, 0, 4, 1), b = gdi::createRectRgn(2, 0, 6, 1);
        // The destination must be an existing region. It starts empty, and its old content plays
        // no part in the result.
        gdi::Rgn dest = gdi::createRectRgn(0, 0, 0, 0);
        EXPECT_EQ(gdi::combineRgn(dest, a, b, c.mode), c.kind) << c.label;
        gdi::fillRgn(canvas.dc, dest, gdi::stockBlackBrush());
        EXPECT_EQ(canvas.art()[0], c.expected) << c.label;
        // The destination may be one of the operands.
        EXPECT_EQ(gdi::combineRgn(a, a, b, c.mode), c.kind) << c.label;
        // Since a has just been overwritten with its own result, it must now hold the same pixels
        // as dest, which was computed from the untouched operands.
        EXPECT_EQ(gdi::regionPixels(a), gdi::regionPixels(dest)) << c.label;
        for (gdi::Rgn r : {a, b, dest}) gdi::deleteObject(r);
    }
    // Handles that name no region give Error, not an empty result.
    EXPECT_EQ(gdi::combineRgn(gdi::Rgn{}, gdi::Rgn{}, gdi::Rgn{}, gdi::CombineMode::Or), gdi::RegionKind::Error);
}

TEST(GdiClipping, EveryCallStaysInsideTheClipRegion) {
    Canvas canvas(5, 4);
    // Covers x = 1 to 3 and y = 1 to 2, six pixels. The outline of the rectangle drawn below runs
    // along the border of the canvas, so all of its black falls outside and just the red filling
    // shows.
    gdi::Rgn clip = gdi::createRectRgn(1, 1, 4, 3);
    EXPECT_EQ(gdi::selectClipRgn(canvas.dc, clip), gdi::RegionKind::Simple);
    // The context keeps its own copy.
    gdi::deleteObject(clip);
    Tools tools(canvas.dc, gdi::createPen(gdi::PenStyle::Solid, 1, kBlack), gdi::createSolidBrush(kRed));
    gdi::rectangle(canvas.dc, 0, 0, 5, 4);
    // Only the inside of the figure lies within the clip.
    const Art clipped = {".....", ".rrr.", ".rrr.", "....."};
    EXPECT_EQ(canvas.art(), clipped);
    // setPixel() returns the colour it set, or kInvalidColour when the pixel is clipped;
    // getPixel() reports a clipped position the same way.
    EXPECT_EQ(gdi::setPixel(canvas.dc, 0, 0, kBlue), gdi::kInvalidColour);
    EXPECT_EQ(gdi::getPixel(canvas.dc, 4, 3), gdi::kInvalidColour);
    gdi::patBlt(canvas.dc, 0, 0, 5, 4, gdi::rop::Blackness);
    EXPECT_EQ(canvas.art(), (Art{".....", ".###.", ".###.", "....."}));
    // An empty handle removes the clip, so the corner refused above can now be set.
    gdi::selectClipRgn(canvas.dc, {});
    EXPECT_EQ(gdi::setPixel(canvas.dc, 0, 0, kBlue), kBlue);
    // Points outside the bitmap are clipped too.
    EXPECT_EQ(gdi::setPixel(canvas.dc, 5, 0, kBlue), gdi::kInvalidColour);
    EXPECT_EQ(gdi::setPixel(canvas.dc, -1, 0, kBlue), gdi::kInvalidColour);
}

TEST(GdiFocusRect, InvertsEveryOtherFramePixelAndTwiceRestores) {
    Canvas canvas(6, 5);
    const Art before = {"r.#b.g", "#r.g.b", "..rr..", "bb..##", "g#r.b."};
    canvas.draw(before);
    EXPECT_TRUE(gdi::drawFocusRect(canvas.dc, {0, 0, 6, 5}));
    // Inverted where x + y is even on the frame: white<->black, red<->cyan...
    const Art once = canvas.art();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The rectangle's right and bottom are excluded, so its last column is 5 and its last
            // row 4. A corner belongs to two edges yet must be inverted once. The first row r.#b.g
            // thus becomes ?..b#g.
            const bool onFrame = x == 0 || y == 0 || x == 5 || y == 4;
            const bool inverted = onFrame && (x + y) % 2 == 0;
            const char was = before[y][x];
            if (!inverted) {
                EXPECT_EQ(once[y][x], was) << x << "," << y;
            } else if (was == '.' || was == '#') {
                EXPECT_EQ(once[y][x], was == '.' ? '#' : '.') << x << "," << y;
            } else {
                EXPECT_EQ(once[y][x], '?') << x << "," << y;  // a colour's complement
            }
        }
    // Inverting is its own undo, so the same call brings the picture back. This also covers the
    // pixels shown as '?', whose exact colour the loop does not check.
    gdi::drawFocusRect(canvas.dc, {0, 0, 6, 5});
    EXPECT_EQ(canvas.art(), before);
    // A one-pixel-high rectangle is inverted once, not twice.
    Canvas line(4, 1);
    // The top and bottom edges are the same row here. Inverting each in turn would cancel out and
    // leave the line white.
    gdi::drawFocusRect(line.dc, {0, 0, 4, 1});
    EXPECT_EQ(line.art()[0], "#.#.");
}

TEST(GdiBlit, RasterOperationsOnTwoByTwo) {
    struct Case {
        const char* label;
        std::uint32_t rop;
        Colour expected[4];
    };
    // Destination, source and brush are fixed; each code combines them bit by bit.
    const Colour D[4] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00};
    // The four entries map to pixels as (i % 2, i / 2), row by row. For pixel 2 of the S ? D : P
    // code, D and S are both 0x0000FF and P is 0x00FF00: the bits set in S take D, the others take
    // P, giving 0x00FFFF.
    const Colour S[4] = {0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000};
    const Colour P = 0x00FF00;
    const Case cases[] = {
        {"SRCCOPY", gdi::rop::SrcCopy, {0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000}},
        {"SRCAND", gdi::rop::SrcAnd, {0x000000, 0x000000, 0x0000FF, 0x000000}},
        {"SRCPAINT", gdi::rop::SrcPaint, {0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFFFF00}},
        {"0x220326 D and not S", gdi::rop::DSna, {0x000000, 0xFFFFFF, 0x000000, 0x00FF00}},
        {"0xB8074A S ? D : P", gdi::rop::PSDPxax, {0x000000, 0x00FF00, 0x00FFFF, 0x00FF00}},
        {"SRCINVERT", gdi::rop::SrcInvert, {0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFF00}},
    };
    for (const Case& c : cases) {
        Canvas dst(2, 2), src(2, 2);
        for (int i = 0; i < 4; ++i) {
            gdi::setPixel(dst.dc, i % 2, i / 2, D[i]);
            gdi::setPixel(src.dc, i % 2, i / 2, S[i]);
        }
        gdi::Brush brush = gdi::createSolidBrush(P);
        gdi::Brush old = gdi::selectObject(dst.dc, brush);
        EXPECT_TRUE(gdi::bitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop)) << c.label;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gdi::getPixel(dst.dc, i % 2, i / 2), c.expected[i]) << c.label << " " << i;
        gdi::selectObject(dst.dc, old);
        gdi::deleteObject(brush);
    }
}

TEST(GdiBlit, PatternOperations) {
    struct Case {
        const char* label;
        std::uint32_t rop;
        Colour expected[2];
    };
    const Case cases[] = {
        {"PATCOPY", gdi::rop::PatCopy, {kRed, kRed}},
        {"PATINVERT", gdi::rop::PatInvert, {0xFFFF00, kRed}},
        {"DSTINVERT", gdi::rop::DstInvert, {kBlack, kWhite}},
        {"BLACKNESS", gdi::rop::Blackness, {kBlack, kBlack}},
        {"WHITENESS", gdi::rop::Whiteness, {kWhite, kWhite}},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 1);
        // One white and one black pixel show whether a code looks at the destination. PATINVERT
        // turns white into 0xFFFF00, which is 0xFFFFFF xor 0x0000FF, and black into plain red.
        gdi::setPixel(canvas.dc, 1, 0, kBlack);
        Tools tools(canvas.dc, gdi::createPen(gdi::PenStyle::Solid, 1, 0), gdi::createSolidBrush(kRed));
        EXPECT_TRUE(gdi::patBlt(canvas.dc, 0, 0, 2, 1, c.rop)) << c.label;
        EXPECT_EQ(gdi::getPixel(canvas.dc, 0, 0), c.expected[0]) << c.label;
        EXPECT_EQ(gdi::getPixel(canvas.dc, 1, 0), c.expected[1]) << c.label;
    }
    Canvas canvas(1, 1);
    EXPECT_FALSE(gdi::patBlt(canvas.dc, 0, 0, 1, 1, gdi::rop::SrcCopy));  // needs a source
}

TEST(GdiBlit, MonochromeConversions) {
    // Colour to monochrome: the source's background colour becomes white.
    Canvas colour(4, 1);
    colour.draw({"rbr."});
    // Going to monochrome, the background colour of the source context decides. Red pixels become
    // 1 and the rest 0, even the white one, so rbr. gives 1010. Going back to colour, it is the
    // destination context's two colours that count.
    gdi::setBkColour(colour.dc, kRed);
    // Canvas makes colour bitmaps, so the monochrome context is built by hand and has to be taken
    // down by hand at the end of the test.
    gdi::Dc monoDc = gdi::createCompatibleDc({});
    gdi::Bitmap mono = gdi::createCompatibleBitmap(monoDc, 4, 1);  // monochrome, like the context's own
    gdi::Bitmap initial = gdi::selectObject(monoDc, mono);
    gdi::bitBlt(monoDc, 0, 0, 4, 1, colour.dc, 0, 0, gdi::rop::SrcCopy);
    const QImage bits = gdi::bitmapImage(mono);
    std::string row;
    for (int x = 0; x < 4; ++x) row += bits.pixel(x, 0) == 0xFFFFFFFF ? '1' : '0';
    EXPECT_EQ(row, "1010");

    // Monochrome to colour: black takes the text colour, white the background.
    Canvas target(4, 1);
    gdi::setTextColour(target.dc, kGreen);
    gdi::setBkColour(target.dc, kBlue);
    gdi::bitBlt(target.dc, 0, 0, 4, 1, monoDc, 0, 0, gdi::rop::SrcCopy);
    EXPECT_EQ(target.art()[0], "bgbg");

    // A colour brush on monochrome: light colours become white.
    gdi::Brush light = gdi::createSolidBrush(0xC0C0C0);
    gdi::Brush old = gdi::selectObject(monoDc, light);
    gdi::patBlt(monoDc, 0, 0, 1, 1, gdi::rop::PatCopy);
    EXPECT_EQ(gdi::getPixel(monoDc, 0, 0), kWhite);
    gdi::selectObject(monoDc, old);
    gdi::deleteObject(light);
    gdi::selectObject(monoDc, initial);
    gdi::deleteObject(mono);
    gdi::deleteDc(monoDc);
}

TEST(GdiBlit, StretchTakesNearestPixels) {
    Canvas wide(4, 1);
    wide.draw({"rgb#"});
    Canvas narrow(2, 1);
    // Each target pixel takes the source pixel under its centre: (0 + 0.5) * 2 = 1 and (1 + 0.5) *
    // 2 = 3, hence g and #. Colours are picked, not averaged.
    gdi::stretchBlt(narrow.dc, 0, 0, 2, 1, wide.dc, 0, 0, 4, 1, gdi::rop::SrcCopy);
    EXPECT_EQ(narrow.art()[0], "g#");
    Canvas grown(6, 2);
    gdi::stretchBlt(grown.dc, 0, 0, 6, 2, narrow.dc, 0, 0, 2, 1, gdi::rop::SrcCopy);
    EXPECT_EQ(grown.art(), (Art{"ggg###", "ggg###"}));
}

TEST(GdiBlit, SourceOutsideItsBitmapLeavesTheDestination) {
    Canvas src(2, 2, kRed), dst(3, 3);
    // Of the 3 x 3 area asked for, just source pixel (1,1) exists. It lands on (0,0), and the
    // other eight targets keep their white.
    gdi::bitBlt(dst.dc, 0, 0, 3, 3, src.dc, 1, 1, gdi::rop::SrcCopy);
    EXPECT_EQ(dst.art(), (Art{"r..", "...", "..."}));
    // Within one bitmap the old pixels are read.
    Canvas same(3, 1);
    same.draw({"rg."});
    // Source and target overlap. Copying in place from left to right would read the r just written
    // at x = 1 and end in rrr.
    gdi::bitBlt(same.dc, 1, 0, 2, 1, same.dc, 0, 0, gdi::rop::SrcCopy);
    EXPECT_EQ(same.art()[0], "rrg");
}

TEST(GdiBlit, IconDrawsThroughItsMask) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // Blue with alpha 0 must not show, so the canvas stays white there.
    image.setPixel(1, 0, qRgba(0, 0, 255, 0));
    image.setPixel(2, 0, qRgba(0, 0, 0, 128));
    gdi::Icon icon = gdi::createIconFromImage(image);
    Canvas canvas(4, 1);
    // A width and height of 0 draw the icon at its own size, so its three pixels land on x = 1 to
    // 3 and x = 0 stays untouched.
    EXPECT_TRUE(gdi::drawIcon(canvas.dc, 1, 0, icon, 0, 0));
    EXPECT_EQ(gdi::getPixel(canvas.dc, 0, 0), kWhite);
    EXPECT_EQ(gdi::getPixel(canvas.dc, 1, 0), kRed);
    EXPECT_EQ(gdi::getPixel(canvas.dc, 2, 0), kWhite);
    // Alpha 128 leaves 255 - 128 = 127 of the white below.
    EXPECT_EQ(gdi::getPixel(canvas.dc, 3, 0), gdi::rgb(127, 127, 127));  // half-transparent black blends
    gdi::deleteObject(icon);
}

}  // namespace
