// The object rules of the raster layer (counting, selecting, deleting), its
// windows, fonts and formatted text.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include "support/Files.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace gdi = murvo::platform::gdi;

namespace {

TEST(GdiObjects, EveryCreatedObjectIsCountedUntilDeleted) {
    const int before = gdi::liveObjects();
    gdi::Dc dc = gdi::createCompatibleDc({});
    gdi::Pen pen = gdi::createPen(gdi::PenStyle::Solid, 1, 0);
    gdi::Brush brush = gdi::createSolidBrush(0);
    gdi::Font font = gdi::createFont({-12});
    gdi::Bitmap bitmap = gdi::createBitmap(2, 2, false);
    gdi::Rgn region = gdi::createRectRgn(0, 0, 1, 1);
    gdi::Icon icon = gdi::createIconFromImage(QImage(2, 2, QImage::Format_ARGB32));
    EXPECT_EQ(gdi::liveObjects(), before + 7);
    gdi::Bitmap colour, mask;
    ASSERT_TRUE(gdi::iconInfo(icon, &colour, &mask));
    EXPECT_EQ(gdi::liveObjects(), before + 9);
    for (gdi::Bitmap b : {bitmap, colour, mask}) EXPECT_TRUE(gdi::deleteObject(b));
    EXPECT_TRUE(gdi::deleteObject(pen));
    EXPECT_TRUE(gdi::deleteObject(brush));
    EXPECT_TRUE(gdi::deleteObject(font));
    EXPECT_TRUE(gdi::deleteObject(region));
    EXPECT_TRUE(gdi::deleteObject(icon));
    EXPECT_TRUE(gdi::deleteDc(dc));
    EXPECT_EQ(gdi::liveObjects(), before);
    // Stale handles fail instead of reaching anything.
    EXPECT_FALSE(gdi::deleteObject(pen));
    EXPECT_FALSE(gdi::deleteDc(dc));
    EXPECT_EQ(gdi::setPixel(dc, 0, 0, 0), gdi::kInvalidColour);
    // Stock objects are not counted and survive deletion.
    EXPECT_TRUE(gdi::deleteObject(gdi::stockBlackPen()));
    EXPECT_EQ(gdi::liveObjects(), before);
}

TEST(GdiObjects, SelectReturnsThePreviousAndGuardsSelectedObjects) {
    const int before = gdi::liveObjects();
    gdi::Dc dc = gdi::createCompatibleDc({});
    gdi::Pen pen = gdi::createPen(gdi::PenStyle::Solid, 1, 0);
    EXPECT_EQ(gdi::selectObject(dc, pen), gdi::stockBlackPen());
    EXPECT_FALSE(gdi::deleteObject(pen)) << "a selected pen must not be deleted";
    EXPECT_EQ(gdi::selectObject(dc, gdi::stockBlackPen()), pen);
    EXPECT_TRUE(gdi::deleteObject(pen));
    EXPECT_FALSE(gdi::selectObject(dc, pen)) << "a deleted pen cannot be selected";

    gdi::Bitmap bitmap = gdi::createBitmap(3, 3, false);
    gdi::Bitmap initial = gdi::selectObject(dc, bitmap);
    EXPECT_TRUE(initial);
    gdi::Dc other = gdi::createCompatibleDc(dc);
    EXPECT_FALSE(gdi::selectObject(other, bitmap)) << "a bitmap lives in one context at a time";
    // A bitmap compatible with a colour context is colour.
    gdi::Bitmap compatible = gdi::createCompatibleBitmap(dc, 1, 1);
    EXPECT_EQ(gdi::bitmapImage(compatible).pixel(0, 0), 0xFF000000u);
    gdi::deleteObject(compatible);
    // Deleting the context frees the bitmap for its owner.
    gdi::deleteDc(dc);
    EXPECT_TRUE(gdi::selectObject(other, bitmap));
    gdi::selectObject(other, initial);
    EXPECT_TRUE(gdi::deleteObject(bitmap));
    gdi::deleteDc(other);
    EXPECT_EQ(gdi::liveObjects(), before);
}

TEST(GdiObjects, CopiesScaleByNearestPixels) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    gdi::Bitmap bitmap = gdi::createBitmapFromImage(image);
    gdi::Bitmap copy = gdi::copyBitmap(bitmap, 4, 2);
    EXPECT_EQ(gdi::bitmapSize(copy), QSize(4, 2));
    const QImage scaled = gdi::bitmapImage(copy);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(scaled.pixel(x, y), x < 2 ? qRgb(255, 0, 255) : qRgb(0, 0, 0)) << x;
    EXPECT_FALSE(gdi::copyBitmap(bitmap, 0, 2));
    gdi::deleteObject(copy);
    gdi::deleteObject(bitmap);
}

TEST(GdiWindows, WindowContextDrawsIntoTheWindowSurface) {
    const int before = gdi::liveObjects();
    auto* widget = new QWidget;
    widget->resize(3, 2);
    const gdi::Window window = gdi::windowOf(widget);
    EXPECT_EQ(gdi::windowOf(widget), window);
    EXPECT_EQ(gdi::widgetOf(window), widget);
    gdi::Dc dc = gdi::getWindowDc(window);
    ASSERT_TRUE(dc);
    gdi::setPixel(dc, 2, 1, 0x0000FF);
    EXPECT_EQ(gdi::windowSurface(window).pixel(2, 1), qRgb(255, 0, 0));
    gdi::Bitmap bitmap = gdi::createBitmap(1, 1, false);
    EXPECT_FALSE(gdi::selectObject(dc, bitmap)) << "windows draw into their own surface";
    gdi::deleteObject(bitmap);

    // The window takes the region over: the object is gone, the outline stays.
    gdi::Rgn region = gdi::createRectRgn(0, 0, 2, 2);
    const int withRegion = gdi::liveObjects();
    EXPECT_TRUE(gdi::setWindowRgn(window, region));
    EXPECT_EQ(gdi::liveObjects(), withRegion - 1);
    EXPECT_EQ(widget->mask(), QRegion(0, 0, 2, 2));
    EXPECT_FALSE(gdi::deleteObject(region));

    delete widget;
    EXPECT_EQ(gdi::widgetOf(window), nullptr);
    EXPECT_EQ(gdi::setPixel(dc, 0, 0, 0), gdi::kInvalidColour);
    EXPECT_FALSE(gdi::getWindowDc(window));
    gdi::deleteDc(dc);
    EXPECT_EQ(gdi::liveObjects(), before);
}

TEST(GdiText, FontHeights) {
    struct Case {
        const char* label;
        int height;
    };
    const Case cases[] = {{"character height 12", -12}, {"character height 20", -20}, {"cell height 16", 16}};
    for (const Case& c : cases) {
        gdi::Font font = gdi::createFont({c.height, 400, false, false, false, 1, "Arial"});
        ASSERT_TRUE(font) << c.label;
        gdi::Dc dc = gdi::createCompatibleDc({});
        gdi::Font old = gdi::selectObject(dc, font);
        gdi::Rect r{0, 0, 100, 100};
        const int h = gdi::drawText(dc, "Hg", &r, gdi::dt::CalcRect | gdi::dt::SingleLine);
        QFont expected("Arial");
        if (c.height < 0) {
            expected.setPixelSize(-c.height);
            EXPECT_EQ(h, QFontMetrics(expected).height()) << c.label;
        } else {
            EXPECT_LE(h, c.height) << c.label;
            EXPECT_GE(h, c.height - 2) << c.label;
        }
        gdi::selectObject(dc, old);
        gdi::deleteObject(font);
        gdi::deleteDc(dc);
    }
    EXPECT_FALSE(gdi::createFont({-100000}));
}

struct TextCanvas {
    gdi::Dc dc = gdi::createCompatibleDc({});
    gdi::Bitmap bitmap;
    gdi::Bitmap initialBitmap;
    gdi::Font font = gdi::createFont({-12, 400, false, false, false, 1, "Arial"});
    gdi::Font initialFont;
    QFontMetrics metrics{[] {
        QFont f("Arial");
        f.setPixelSize(12);
        return f;
    }()};
    TextCanvas(int w, int h) {
        bitmap = gdi::createBitmap(w, h, false);
        initialBitmap = gdi::selectObject(dc, bitmap);
        initialFont = gdi::selectObject(dc, font);
        gdi::patBlt(dc, 0, 0, w, h, gdi::rop::Whiteness);
    }
    ~TextCanvas() {
        gdi::selectObject(dc, initialBitmap);
        gdi::selectObject(dc, initialFont);
        gdi::deleteObject(bitmap);
        gdi::deleteObject(font);
        gdi::deleteDc(dc);
    }
    gdi::Rect measure(const QString& text, int width, unsigned format) {
        gdi::Rect r{0, 0, width, 200};
        gdi::drawText(dc, text, &r, format | gdi::dt::CalcRect);
        return r;
    }
};

TEST(GdiText, MeasuringBreaksLinesAndStripsPrefixes) {
    TextCanvas canvas(1, 1);
    const int line = canvas.metrics.height();
    struct Case {
        const char* label;
        QString text;
        int width;
        unsigned format;
        QString widest;
        int lines;
    };
    const Case cases[] = {
        {"one line", "Save", 200, gdi::dt::WordBreak, "Save", 1},
        {"CR LF always breaks", "First\r\nSecond", 200, gdi::dt::WordBreak, "Second", 2},
        {"word break at a space", "alpha beta", 40, gdi::dt::WordBreak, "alpha", 2},
        {"no word break: one line", "alpha beta", 40, 0, "alpha beta", 1},
        {"a long word stays whole", "extraordinary", 20, gdi::dt::WordBreak, "extraordinary", 1},
        {"access-key prefix removed", "&Save", 200, 0, "Save", 1},
        {"a doubled ampersand is one", "A&&B", 200, 0, "A&B", 1},
        {"a trailing ampersand is dropped", "Save&", 200, 0, "Save", 1},
        {"no prefix processing", "A&&B", 200, gdi::dt::NoPrefix, "A&&B", 1},
    };
    for (const Case& c : cases) {
        const gdi::Rect r = canvas.measure(c.text, c.width, c.format);
        EXPECT_EQ(r.right, canvas.metrics.horizontalAdvance(c.widest)) << c.label;
        EXPECT_EQ(r.bottom, c.lines * line) << c.label;
    }
}

TEST(GdiText, DrawnInTheTextColourOnlyInsideItsRectangle) {
    struct Case {
        const char* label;
        unsigned format;
    };
    const Case cases[] = {{"left", gdi::dt::Left}, {"centre", gdi::dt::Center}, {"right", gdi::dt::Right}};
    for (const Case& c : cases) {
        TextCanvas canvas(60, 20);
        gdi::setBkMode(canvas.dc, gdi::BkMode::Transparent);
        gdi::setTextColour(canvas.dc, 0x0000FF);
        gdi::Rect box{5, 2, 55, 18};
        gdi::drawText(canvas.dc, "WWWWWWWWWW", &box, c.format);
        const QImage image = gdi::bitmapImage(canvas.bitmap);
        int inked = 0, leftmost = 60, rightmost = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(p == 0xFFFFFF || p == 0xFF0000) << c.label << ": no blended pixels, at " << x << "," << y;
                if (p == 0xFFFFFF) continue;
                ++inked;
                EXPECT_TRUE(box.left <= x && x < box.right && box.top <= y && y < box.bottom) << c.label;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        EXPECT_GT(inked, 0) << c.label;
        // The text is wider than the box, so alignment decides which side is cut.
        if (c.format == gdi::dt::Left) {
            EXPECT_LE(leftmost, box.left + 2) << c.label;
            EXPECT_EQ(rightmost, box.right - 1) << c.label;
        }
        if (c.format == gdi::dt::Right) {
            EXPECT_EQ(leftmost, box.left) << c.label;
            EXPECT_GE(rightmost, box.right - 3) << c.label;
        }
        if (c.format == gdi::dt::Center) {
            EXPECT_EQ(leftmost, box.left) << c.label;
            EXPECT_EQ(rightmost, box.right - 1) << c.label;
        }
    }
}

TEST(GdiText, OpaqueModeFillsTheLineWithTheBackground) {
    TextCanvas canvas(40, 20);
    gdi::setBkColour(canvas.dc, 0x00FF00);
    gdi::Rect box{0, 0, 40, 20};
    gdi::drawText(canvas.dc, "i", &box, gdi::dt::Left);
    const QImage image = gdi::bitmapImage(canvas.bitmap);
    const int w = canvas.metrics.horizontalAdvance("i"), h = canvas.metrics.height();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (x < w && y < h) EXPECT_TRUE(p == 0x00FF00 || p == 0) << x << "," << y;
            else EXPECT_EQ(p, 0xFFFFFFu) << x << "," << y;
        }
}

TEST(GdiPicture, KindsAndHotSpots) {
    QTemporaryDir dir;
    const QString xpm = dir.filePath("hand.xpm");
    QFile file(xpm);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/* XPM */\nstatic char *p[] = {\n\"2 1 2 1 1 0\",\n\". c None\",\n\"# c #000000\",\n\".#\"};\n");
    file.close();
    const int before = gdi::liveObjects();
    {
        const gdi::Picture cursor = gdi::Picture::load(xpm);
        EXPECT_EQ(cursor.kind(), gdi::Picture::Kind::Cursor);
        EXPECT_EQ(cursor.hotSpot(), QPoint(1, 0));
        EXPECT_EQ(cursor.size(), QSize(2, 1));
        EXPECT_TRUE(cursor.icon());
        const gdi::Picture copy = cursor;
        EXPECT_EQ(copy, cursor);
        EXPECT_EQ(gdi::liveObjects(), before + 1) << "copies share one icon";
    }
    EXPECT_EQ(gdi::liveObjects(), before) << "the last copy deletes it";

    // The values line decides: a hot spot only when it holds six numbers,
    // however they are spaced.
    const struct {
        const char* label;
        const char* values;
        gdi::Picture::Kind kind;
        QPoint hotSpot;
    } headers[] = {
        {"four numbers", "2 1 2 1", gdi::Picture::Kind::Bitmap, {}},
        {"six, spaced and tabbed", "  2 1\t2 1  1   0 ", gdi::Picture::Kind::Cursor, {1, 0}},
    };
    for (const auto& h : headers) {
        const QString named = dir.filePath(QString::fromLatin1(h.label) + ".xpm");
        QFile header(named);
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write(QByteArray("/* XPM */\nstatic char *p[] = {\n\"") + h.values +
                     "\",\n\". c None\",\n\"# c #000000\",\n\".#\"};\n");
        header.close();
        const gdi::Picture read = gdi::Picture::load(named);
        EXPECT_EQ(read.kind(), h.kind) << h.label;
        EXPECT_EQ(read.hotSpot(), h.hotSpot) << h.label;
    }

    ASSERT_TRUE(murvo::testing::solidPicture(Qt::red, {2, 2}).save(dir.filePath("red.bmp")));
    const gdi::Picture bitmap = gdi::Picture::load(dir.filePath("red.bmp"));
    EXPECT_EQ(bitmap.kind(), gdi::Picture::Kind::Bitmap);
    EXPECT_TRUE(bitmap.bitmap());
    EXPECT_FALSE(bitmap.isIconLike());
    EXPECT_TRUE(gdi::Picture::load(dir.filePath("missing.bmp")).isNone());
    EXPECT_NE(gdi::Picture::load(dir.filePath("red.bmp")), bitmap) << "two loads are two pictures";
}

// The name's format is tried first; the content decides when the name is wrong.
TEST(GdiPicture, MisnamedFilesAreReadByTheirContent) {
    QTemporaryDir dir;
    const QImage red = murvo::testing::solidPicture(Qt::red, {3, 2});
    struct Case {
        const char* label;
        const char* name;
        const char* savedAs;
        gdi::Picture::Kind kind;
    };
    const Case cases[] = {
        {"named right", "right.png", "PNG", gdi::Picture::Kind::Bitmap},
        {"a PNG named .bmp", "png.bmp", "PNG", gdi::Picture::Kind::Bitmap},
        {"a BMP named .xpm", "bmp.xpm", "BMP", gdi::Picture::Kind::Bitmap},
        {"no suffix", "plain", "BMP", gdi::Picture::Kind::Bitmap},
        {"a PNG named .ico", "png.ico", "PNG", gdi::Picture::Kind::Icon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(red.save(dir.filePath(c.name), c.savedAs));
        const gdi::Picture picture = gdi::Picture::load(dir.filePath(c.name));
        EXPECT_EQ(picture.kind(), c.kind);
        EXPECT_EQ(picture.size(), QSize(3, 2));
        EXPECT_EQ(picture.image().pixel(2, 1), QColor(Qt::red).rgb());
    }
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture at all");
    junk.close();
    EXPECT_TRUE(gdi::Picture::load(junk.fileName()).isNone());
}

}  // namespace
