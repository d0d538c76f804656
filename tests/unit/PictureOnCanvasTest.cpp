// Pictures decoded straight onto the composition's own pixels: the row
// stretcher against Qt's bilinear drawing, and which files take that path.

#include "compose/CompositionSurface.h"
#include "compose/PictureLoader.h"
#include "compose/RowStretcher.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murvo::compose {
namespace {

// Smooth ramps in every channel plus a sharp edge, so both the weights and
// the sample positions show.
QImage pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), x < size.width() / 3 ? 40 : 220));
    return image;
}

QImage bilinearByQt(const QImage& source, QSize size) {
    QImage result(size, QImage::Format_RGB32);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(result.rect(), source, source.rect());
    return result;
}

int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

TEST(RowStretcher, MatchesQtsBilinearRowByRow) {
    struct Case {
        const char* label;
        QSize from, to;
    };
    const Case cases[] = {
        {"reduced a little in both directions", {200, 150}, {192, 108}},
        {"enlarged", {40, 30}, {128, 96}},
        {"only the height changes", {64, 40}, {64, 90}},
        {"only the width changes", {50, 64}, {120, 64}},
        {"one row and one column", {1, 1}, {7, 5}},
    };
    for (const Case& c : cases) {
        const QImage source = pattern(c.from);
        QImage out(c.to, QImage::Format_RGB32);
        out.fill(Qt::magenta);
        RowStretcher stretcher(c.from, out);
        for (int y = 0; y < c.from.height(); ++y) {
            EXPECT_FALSE(stretcher.finished()) << c.label;
            std::memcpy(stretcher.nextRow(), source.constScanLine(y), size_t(c.from.width()) * 4);
            stretcher.rowDone();
        }
        EXPECT_TRUE(stretcher.finished()) << c.label;
        EXPECT_LE(largestDifference(out, bilinearByQt(source, c.to)), 2) << c.label;
        // Opaque everywhere; enlarged, the corners are the source's own (edges held).
        for (int y = 0; y < c.to.height(); ++y)
            for (int x = 0; x < c.to.width(); ++x) ASSERT_EQ(qAlpha(out.pixel(x, y)), 255) << c.label;
        if (c.to.width() >= c.from.width() && c.to.height() >= c.from.height()) {
            EXPECT_EQ(out.pixel(0, 0), source.pixel(0, 0)) << c.label;
            EXPECT_EQ(out.pixel(c.to.width() - 1, c.to.height() - 1),
                      source.pixel(c.from.width() - 1, c.from.height() - 1))
                << c.label;
        }
    }
}

// An EXIF block holding only an orientation, as a phone writes it: little
// endian, one directory entry (0x0112, a SHORT).
QByteArray exifOrientation(quint16 orientation) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                                  // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);               // orientation, SHORT, count 1
    tiff += char(orientation & 0xFF);
    tiff += char(orientation >> 8);
    tiff += QByteArray("\0\0\0\0\0\0", 6);                             // value padding, no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(body.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

class OnCanvas : public ::testing::Test {
protected:
    QString write(const QString& name, const QImage& image, const char* format, quint16 orientation = 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(95);
        EXPECT_TRUE(writer.write(image)) << name.toStdString();
        // Right after the start-of-image marker.
        if (orientation) bytes.insert(2, exifOrientation(orientation));
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    }
    QImage canvas(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        return image;
    }
    QTemporaryDir dir;
};

TEST_F(OnCanvas, UprightOpaquePicturesEndUpOnTheCanvas) {
    struct Case {
        const char* label;
        QString path;
        QSize canvas;
    };
    const QImage colours = pattern({400, 300});
    const Case cases[] = {
        {"JPEG reduced while decoding", write("big.jpg", colours, "jpeg"), {160, 120}},
        {"JPEG of the canvas's size", write("same.jpg", colours, "jpeg"), {400, 300}},
        {"JPEG enlarged", write("small.jpg", colours, "jpeg"), {900, 700}},
        {"greyscale JPEG", write("grey.jpg", colours.convertToFormat(QImage::Format_Grayscale8), "jpeg"), {160, 120}},
        {"BMP of the canvas's size", write("same.bmp", colours, "bmp"), {400, 300}},
        // The name's kind is only tried first: the content decides.
        {"JPEG named as a BMP", write("photo.bmp", colours, "jpeg"), {160, 120}},
        {"PNG named as a JPEG", write("drawn.jpg", colours, "png"), {900, 700}},
        {"BMP reduced", write("reduced.bmp", colours, "bmp"), {300, 200}},
        {"opaque PNG enlarged", write("small.png", colours, "png"), {900, 700}},
        {"8-bit PNG with a colour table", write("indexed.png", colours.convertToFormat(QImage::Format_Indexed8), "png"),
         {300, 200}},
    };
    for (const Case& c : cases) {
        QImage into = canvas(c.canvas);
        const uchar* pixels = into.constBits();
        const auto loaded = loadPicture(c.path, c.canvas, &into);
        ASSERT_TRUE(loaded.has_value()) << c.label;
        EXPECT_EQ(loaded->naturalSize, QSize(400, 300)) << c.label;
        EXPECT_EQ(loaded->image.constBits(), pixels) << c.label;
        // The same picture as Qt's own decoding stretched with its bilinear
        // filter, give or take the JPEG's own losses.
        const QImage expected = bilinearByQt(QImage(c.path).convertToFormat(QImage::Format_RGB32), c.canvas);
        EXPECT_LE(largestDifference(loaded->image, expected), 12) << c.label;
        EXPECT_EQ(qAlpha(loaded->image.pixel(c.canvas.width() / 2, c.canvas.height() / 2)), 255) << c.label;
    }
}

TEST_F(OnCanvas, OtherPicturesLeaveTheCanvasAlone) {
    struct Case {
        const char* label;
        QString path;
        QSize canvas;
        QSize image;  // what the loader gives back to be stretched
    };
    const QImage colours = pattern({400, 300});
    const Case cases[] = {
        // Orientation 6: stored sideways, shown turned a quarter clockwise.
        {"turned JPEG", write("phone.jpg", colours, "jpeg", 6), {150, 200}, {150, 200}},
        // Reduced by more than half even at 1/8: the area reduction does it.
        {"JPEG far larger than the canvas", write("huge.jpg", pattern({2000, 1500}), "jpeg"), {100, 75}, {100, 75}},
        {"BMP of another size", write("other.bmp", colours, "bmp"), {160, 120}, {160, 120}},
        {"transparent PNG", write("clear.png", pattern({40, 30}).convertToFormat(QImage::Format_ARGB32), "png"),
         {160, 120}, {40, 30}},
    };
    for (const Case& c : cases) {
        QImage into = canvas(c.canvas);
        const auto loaded = loadPicture(c.path, c.canvas, &into);
        ASSERT_TRUE(loaded.has_value()) << c.label;
        EXPECT_EQ(loaded->image.size(), c.image) << c.label;
        EXPECT_NE(loaded->image.constBits(), into.constBits()) << c.label;
        EXPECT_EQ(into.pixel(0, 0), QColor(Qt::magenta).rgb()) << c.label;
    }
    // Turned upright: the stored picture's left third (blue 40) is at the top.
    QImage into = canvas({150, 200});
    const auto phone = loadPicture(dir.filePath("phone.jpg"), {150, 200}, &into);
    ASSERT_TRUE(phone.has_value());
    EXPECT_EQ(phone->naturalSize, QSize(300, 400));
    EXPECT_LE(std::abs(qBlue(phone->image.pixel(75, 5)) - 40), 12);
    EXPECT_LE(std::abs(qBlue(phone->image.pixel(75, 195)) - 220), 12);
}

TEST_F(OnCanvas, ACanvasSomeoneStillLooksAtIsNotWrittenOn) {
    const QString path = write("big.jpg", pattern({400, 300}), "jpeg");
    QImage into = canvas({160, 120});
    const QImage kept = into;
    const auto loaded = loadPicture(path, {160, 120}, &into);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(kept.pixel(80, 60), QColor(Qt::magenta).rgb());
    EXPECT_NE(into.pixel(80, 60), QColor(Qt::magenta).rgb());
    EXPECT_EQ(loaded->image.constBits(), into.constBits());
}

TEST_F(OnCanvas, DamagedJpegsGiveWhatDecodedOrNothing) {
    const QString path = write("whole.jpg", pattern({400, 300}), "jpeg");
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    auto writeBytes = [&](const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return dir.filePath(name);
    };
    // Cut after half its data: the upper part decodes, the rest is grey.
    QImage into = canvas({160, 120});
    const auto cut = loadPicture(writeBytes("cut.jpg", bytes.left(bytes.size() / 2)), {160, 120}, &into);
    ASSERT_TRUE(cut.has_value());
    EXPECT_LE(std::abs(qRed(cut->image.pixel(2, 2)) - 0), 12);
    EXPECT_LE(std::abs(qBlue(cut->image.pixel(2, 2)) - 40), 12);
    EXPECT_LE(std::abs(qGreen(cut->image.pixel(80, 118)) - 128), 3);

    // The start of a JPEG and nothing the decoder can use.
    QImage other = canvas({160, 120});
    EXPECT_FALSE(loadPicture(writeBytes("header.jpg", bytes.left(20)), {160, 120}, &other).has_value());
}

TEST(Preview, IsTheMeanOfTheBlockEachPixelCovers) {
    // 5 x 3 onto 2 x 1: blocks of columns 0-1 and 2-4, all three rows.
    QImage composition(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) composition.setPixel(x, y, qRgb(10 * x, 20 * y, x < 2 ? 100 : 201));
    const QImage preview = previewOf(composition, {2, 1});
    ASSERT_EQ(preview.size(), QSize(2, 1));
    EXPECT_EQ(preview.pixel(0, 0), qRgb(5, 20, 100));
    EXPECT_EQ(preview.pixel(1, 0), qRgb(30, 20, 201));
    // Not smaller: Qt's own smooth scaling.
    EXPECT_EQ(previewOf(composition, {10, 6}).size(), QSize(10, 6));
}

}  // namespace
}  // namespace murvo::compose
