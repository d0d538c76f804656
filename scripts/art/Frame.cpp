/*
 * Works out which pixels belong to the window and what colour each band of its frame has, and
 * turns soft-edged layers into pictures with hard alpha. The outline and colour functions answer
 * for one pixel, row or column at a time. Painters draw on a newLayer canvas, and flatten can then
 * mix its soft edges with the colours behind.
 */
#include "scripts/art/Frame.h"

#include <algorithm>
#include <cmath>

namespace murvo::art {
namespace {

// Pixel centres in doubled coordinates keep the test in whole numbers, the
// same rule the window uses for its own outline.
bool inEllipse(int x, int y, int left, int top, int right, int bottom) {
    // The doubled offsets pair with the full width and height in place of the radii; the usual
    // ellipse equation is multiplied out to avoid division.
    const long long a = right - left, b = bottom - top;
    const long long dx = 2LL * x + 1 - (left + right), dy = 2LL * y + 1 - (top + bottom);
    return dx * dx * b * b + dy * dy * a * a < a * a * b * b;
}

QColor mixed(QColor a, QColor b, double t) {
    auto channel = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

}  // namespace

bool insideOutline(int x, int y, int w, int h) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    if (y >= 5 && y < h - 5) return true;
    if (x >= 5 && x < w - 5) return true;
    // What gets here lies in one of the four 5 x 5 corner squares. In row 0, x = 4 sums to 353684,
    // below 354025, so it is inside; x = 3 sums to 378184 and is outside.
    return inEllipse(x, y, -2, 0, 15, 35) || inEllipse(x, y, w - 15, 0, w + 2, 20) ||
           inEllipse(x, y, -1, h - 20, 10, h) || inEllipse(x, y, w - 20, h - 40, w + 3, h + 4);
}

QColor titleColour(int row) {
    if (row <= 1) return QColor(0x8d, 0xc8, 0xf8);  // a bright rim under the outline
    if (row >= kTitleHeight - 1) return QColor(0x23, 0x66, 0xbc);
    // Light at the top, settling into the deeper blue of the borders.
    const double t = double(row - 2) / double(kTitleHeight - 4);
    // t is 0 at row 2 and 1 at row 27; a power below one deepens the blue faster near the top.
    return mixed(QColor(0x50, 0xa1, 0xed), QColor(0x29, 0x74, 0xcf), std::pow(t, 0.85));
}

QColor stripColour(int row) {
    if (row <= 0) return QColor(0x4f, 0x97, 0xe3);
    const double t = double(row - 1) / double(kStripHeight - 2);
    // Deep enough at the status line's rows for white text.
    return mixed(QColor(0x2f, 0x7d, 0xd4), QColor(0x1f, 0x5d, 0xae), t);
}

QColor borderColour(int fromEdge) {
    // The index is not checked, so callers must stay within 0..3.
    static const QColor columns[kBorderWidth] = {
        QColor(0x1e, 0x5a, 0xa8), QColor(0x3a, 0x86, 0xda), QColor(0x5f, 0xa3, 0xe9), QColor(0xcd, 0xe1, 0xf7)};
    return columns[fromEdge];
}

QColor edgeColour(int skinRow) {
    return skinRow < kTitleHeight ? QColor(0x22, 0x62, 0xb4) : QColor(0x1e, 0x5a, 0xa8);
}

QColor shadowColour(int rowBelowTitle) {
    if (rowBelowTitle == 0) return QColor(0xc6, 0xdb, 0xf3);
    if (rowBelowTitle == 1) return QColor(0xe7, 0xf0, 0xfb);
    return {};
}

QImage flatten(const QImage& painted, const std::function<QColor(int x, int y)>& behind, int minAlpha) {
    // In this format pixel() returns channels already multiplied by alpha, so over adds just the
    // background's share: white at alpha 64 over 80 gives 64 + 60 = 124.
    const QImage source = painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(source.size(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const int a = qAlpha(p);
            if (a < minAlpha) {
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            const QColor b = behind(x, y);
            auto over = [a](int premultiplied, int back) { return std::min(255, premultiplied + (back * (255 - a) + 127) / 255); };
            out.setPixel(x, y, qRgb(over(qRed(p), b.red()), over(qGreen(p), b.green()), over(qBlue(p), b.blue())));
        }
    return out;
}

QImage newLayer(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised until this fill.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace murvo::art
