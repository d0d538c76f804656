#pragma once

// A picture's physical pixels as rows of letters, for pixel-exact
// expectations: '.' white, 'r' red, 'b' blue, '?' anything else.

#include <QImage>

#include <string>
#include <vector>

namespace murvo::testing {

using PixelArt = std::vector<std::string>;

inline PixelArt pixelArt(const QImage& image) {
    PixelArt rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            row += p == 0xFFFFFF ? '.' : p == 0xFF0000 ? 'r' : p == 0x0000FF ? 'b' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace murvo::testing
