#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QString>

#include "FitMode.h"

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
//
// With a placement, only its source part of the picture is drawn, onto its
// target on the canvas (the rest of the canvas is left as it was), and the
// decoder reduces only as far as that part still covers the target; the
// rows above the part are passed over undecoded, those below not read.
JpegStretchResult stretchJpegOnto(const QString& path, QImage& canvas,
                                  QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone,
                                  const Placement& placement = {});

}  // namespace murvo::compose
