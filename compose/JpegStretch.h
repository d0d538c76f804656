#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QString>

namespace murvo::compose {

enum class JpegStretchResult {
    Drawn,       // the whole canvas holds the picture
    NotHandled,  // a kind this path does not decode (CMYK); canvas untouched
    Failed,      // no JPEG, or a damage the decoder gives up on; canvas contents undefined
};

// Decodes the JPEG in `path` stretched over all of `canvas` (Format_RGB32,
// proportions not kept), its rows resampled as they leave the decoder: the
// picture never exists at its decoded size, so a change costs no more memory
// than the canvas it draws on. The decoder reduces the picture while decoding
// (1/2, 1/4, 1/8) as far as it still covers the canvas in both directions;
// the row stretcher does the rest, bilinear or by area. `turn` (the photo's
// EXIF orientation) is applied as the rows arrive: the canvas is the upright
// picture's. A truncated file gives what decoded, the rest grey, as every
// JPEG reader does.
JpegStretchResult stretchJpegOnto(const QString& path, QImage& canvas,
                                  QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone);

}  // namespace murvo::compose
