// The wallpaper file: the composition as a 24-bit BMP, byte for byte what
// Qt's own writer makes of it.

#include "compose/WallpaperFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murvo::compose {
namespace {

QByteArray bmpByQt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(image));
    return bytes;
}

// Every width modulo four (the rows' padding, and the pixels packed four at
// a time), with alpha bytes that must not reach the file.
TEST(WallpaperFile, IsWhatQtsBmpWriterMakes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("wallpaper.bmp");
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 4), QSize(5, 3), QSize(7, 2),
                             QSize(8, 5), QSize(9, 3), QSize(1921, 7)}) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                    qRgba((x * 37 + y) & 0xff, (x * 11 + 3 * y) & 0xff, (x * 5 + 7 * y + 1) & 0xff, (x * 13) & 0xff);
        ASSERT_TRUE(saveWallpaperFile(image, path)) << size.width();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QImage opaque = image;
        opaque.fill(0);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) opaque.setPixel(x, y, image.pixel(x, y) | 0xff000000u);
        EXPECT_EQ(file.readAll(), bmpByQt(opaque)) << size.width() << " x " << size.height();
    }
}

}  // namespace
}  // namespace murvo::compose
