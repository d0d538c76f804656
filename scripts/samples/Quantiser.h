#pragma once

#include <QImage>

namespace murvo::samples {

// Reduces a picture to an Indexed8 image for the GIF writer: a median-cut
// palette of up to 256 colours fitted to the picture, then Floyd-Steinberg
// error diffusion so that smooth skies keep their smoothness. Qt's own
// conversion falls back to a fixed colour cube, which bands gradients badly.
// Deterministic: the same picture gives the same result.
QImage quantise(const QImage& picture, int colours = 256);

}  // namespace murvo::samples
