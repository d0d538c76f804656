/*
 * Works out which part of a picture lands on which canvas pixels, keeping the source as fractions
 * so that a placement computed from the full size also serves a reduced decode.
 */
#include "FitMode.h"

#include <algorithm>
#include <cmath>

namespace murvo::compose {

QRect Placement::sourceIn(QSize picture) const {
    const int w = picture.width(), h = picture.height();
    int left = int(std::lround(source.left() * w)), right = int(std::lround(source.right() * w));
    int top = int(std::lround(source.top() * h)), bottom = int(std::lround(source.bottom() * h));
    // Left and top are held below the far edge first, so the lower bounds for right and bottom
    // stay within the picture.
    left = std::clamp(left, 0, std::max(w - 1, 0));
    top = std::clamp(top, 0, std::max(h - 1, 0));
    right = std::clamp(right, left + 1, std::max(w, left + 1));
    bottom = std::clamp(bottom, top + 1, std::max(h, top + 1));
    return QRect(left, top, right - left, bottom - top);
}

QSize Placement::neededSize() const {
    // The small subtraction stops floating-point noise just above a whole number from adding a
    // pixel.
    return QSize(int(std::ceil(target.width() / source.width() - 1e-9)),
                 int(std::ceil(target.height() / source.height() - 1e-9)));
}

Placement placementOf(QSize picture, QSize canvas, FitMode mode) {
    Placement placement;
    placement.target = QRect(QPoint(), canvas);
    // Empty sizes leave here too, before the divisions below.
    if (mode == FitMode::Stretch || picture.isEmpty() || canvas.isEmpty()) return placement;
    const double across = double(canvas.width()) / picture.width();
    const double down = double(canvas.height()) / picture.height();
    if (mode == FitMode::Fill) {
        // The scale that covers both ways; the other way shows the middle
        // part, as much cut off on each side.
        const double scale = std::max(across, down);
        // 4000 x 3000 on 1920 x 1080 gives scale 0.48 and shownHeight 0.75, so the source starts
        // at 0.125.
        const double shownWidth = std::min(1.0, canvas.width() / scale / picture.width());
        const double shownHeight = std::min(1.0, canvas.height() / scale / picture.height());
        placement.source = QRectF((1 - shownWidth) / 2, (1 - shownHeight) / 2, shownWidth, shownHeight);
        return placement;
    }
    // Fit: the scale that fits both ways, centred, whole pixels.
    const double scale = std::min(across, down);
    // A 10000 x 2 picture on 1920 x 1080 would round to height 0; the clamp keeps one row.
    const int width = std::clamp(int(std::lround(picture.width() * scale)), 1, canvas.width());
    const int height = std::clamp(int(std::lround(picture.height() * scale)), 1, canvas.height());
    placement.target = QRect((canvas.width() - width) / 2, (canvas.height() - height) / 2, width, height);
    return placement;
}

}  // namespace murvo::compose
