#pragma once

// How a picture is laid on a monitor's composition.

#include <QRect>
#include <QRectF>
#include <QSize>

namespace murvo::compose {

enum class FitMode {
    Stretch,  // over the whole screen, proportions not kept
    Fill,     // covers the screen keeping its proportions, the overflow cropped evenly
    Fit,      // inside the screen keeping its proportions, the rest in the desktop colour
};

// Where a picture goes on a canvas: the part of the upright picture shown,
// in fractions of its width and height (so one placement serves the picture
// at any scale it is decoded at), and the canvas pixels it covers. The
// canvas outside the target shows the desktop colour.
struct Placement {
    QRectF source{0, 0, 1, 1};
    QRect target;

    // The source in pixels of the picture at size: each edge rounded to the
    // nearest pixel, at least one pixel each way.
    QRect sourceIn(QSize picture) const;
    // The whole picture over the whole canvas: a plain stretch.
    bool stretches(QSize canvas) const { return source == QRectF(0, 0, 1, 1) && target == QRect(QPoint(), canvas); }
    // The smallest upright size the picture can be decoded at for its source
    // part to cover the target without enlarging.
    QSize neededSize() const;
};

// The placement of a picture of upright size `picture` on `canvas` in mode.
Placement placementOf(QSize picture, QSize canvas, FitMode mode);

}  // namespace murvo::compose
