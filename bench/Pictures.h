#pragma once

// The pictures the benchmarks change the wallpaper to, made on the spot so
// that every run measures the same bytes.

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace murvo::bench {

// A landscape with the statistics of a photo rather than of a drawing: detail
// at every scale with an amplitude falling as 1/f, and sensor grain on top,
// so that a JPEG of it costs the entropy decoder what a camera picture does.
// RGB32; the same seed gives the same picture.
QImage paintPhoto(QSize size, std::uint32_t seed);

struct BenchPicture {
    std::string file;    // name in the library folder
    std::string label;   // for the table: "JPEG 4000x3000"
};

// Writes the four benchmark pictures into folder and returns them in the
// order of the table: the photo-like 4000 x 3000 JPEG (quality 90, 4:2:0), a
// 1920 x 1080 JPEG, a 640 x 480 GIF and a 1920 x 1080 24-bit BMP. Throws
// std::runtime_error when one cannot be written.
std::vector<BenchPicture> writeBenchPictures(const std::filesystem::path& folder);

// Writes an 8 x 8 picture of each format into folder as tiny.jpg, tiny.gif
// and tiny.bmp: what a peer's run costs besides the picture itself. Throws
// std::runtime_error when one cannot be written.
void writeTinyPictures(const std::filesystem::path& folder);

}  // namespace murvo::bench
