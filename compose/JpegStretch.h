#pragma once

#include <QImage>
#include <QString>

namespace murvo::compose {

enum class JpegStretchResult {
    Drawn,       // the whole canvas holds the picture
    NotHandled,  // a kind this path does not decode (CMYK, a picture far larger than the canvas); canvas untouched
    Failed,      // no JPEG, or a damage the decoder gives up on; canvas contents undefined
};

// Decodes the JPEG in `path` stretched over all of `canvas` (Format_RGB32,
// proportions not kept), its rows resampled as they leave the decoder: the
// picture never exists at its decoded size, so a change costs no more memory
// than the canvas it draws on. The decoder reduces the picture while decoding
// (1/2, 1/4, 1/8) as far as it still covers the canvas; bilinear does the
// rest. Stored orientation: the caller turns EXIF-rotated photos itself. A
// truncated file gives what decoded, the rest grey, as every JPEG reader does.
JpegStretchResult stretchJpegOnto(const QString& path, QImage& canvas);

}  // namespace murvo::compose
