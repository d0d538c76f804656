#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "FitMode.h"

#include <optional>

namespace murvo::compose {

// The largest picture we agree to decode, by its header: 2^26 pixels (a 256 MB
// decode at 32 bits). A file that claims more is refused like a damaged one.
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 26;

struct LoadedPicture {
    QImage image;       // at most the surface's size when the picture is larger
    QSize naturalSize;  // the picture's own size (after its orientation)
};

// Loads a BMP, JPEG or GIF file (the first frame of a GIF), turned upright by
// its EXIF orientation. A picture larger than fitInto in either direction is
// scaled down while it is decoded (libjpeg decodes at 1/2, 1/4 or 1/8), so a
// big photo never exists at full size in memory. A truncated file gives what
// decoded. Nothing when the file is missing, no picture, or too large.
//
// With a canvas of fitInto's size, an opaque picture ends up stretched over
// the canvas's own pixels, turned upright on the way: a JPEG or a plain BMP
// as its rows are decoded, any other picture row by row after decoding.
// Reduced by less than half, a direction is resampled bilinear; further,
// averaged by area. The image returned then shares the canvas's pixels, so
// composing a change takes no second screen of memory, and a JPEG or BMP
// never exists at full size. After nothing was returned, the canvas's pixels
// are undefined.
//
// In another mode than Stretch the picture is filled over or fitted into
// fitInto instead (see placementOf()), reduced only as far as the part shown
// still covers its place. On the canvas the part outside the picture's place
// shows the desktop colour. Any picture returned apart from the canvas
// is the whole upright picture, for the caller to place in the same mode.
std::optional<LoadedPicture> loadPicture(const QString& path, QSize fitInto, QImage* canvas = nullptr,
                                         FitMode mode = FitMode::Stretch);

}  // namespace murvo::compose
