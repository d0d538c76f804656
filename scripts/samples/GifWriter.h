#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace murvo::samples {

// Qt reads GIF but cannot write it, so the sample library carries its own
// GIF89a encoder: one frame, a global colour table, no transparency, no
// interlace. The pixel data is LZW-compressed with codes of 3 to 12 bits,
// and a clear code is sent whenever the code table fills.
//
// The image must be QImage::Format_Indexed8 with 1 to 256 colours and every
// pixel index below its colour count; the colour table is padded with black
// to the next power of two (at least 2 entries). Sizes above 65535 pixels in
// either direction do not fit the format.

// The whole file in memory; an empty array when the image breaks the rules above.
QByteArray encodeGif(const QImage& indexed);

// Writes encodeGif(indexed) to path. Returns false when the image breaks the
// rules above or the file cannot be written completely.
bool writeGif(const QImage& indexed, const QString& path);

}  // namespace murvo::samples
