#include "bench/Pictures.h"

#include "scripts/samples/GifWriter.h"

#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace murvo::bench {

namespace {

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) { return hash(x, y, seed) * (1.0 / 4294967296.0); }

// Smooth value noise in [0, 1], one cell per unit.
double noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves from a period of `largest` pixels down to 2 pixels with about the
// same contrast each: the 1/f amplitude spectrum of natural scenes, whose
// energy is the same in every octave. The finest octaves are a little softer,
// as behind a real lens. Result around [0, 1].
double detail(double px, double py, double largest, std::uint32_t seed) {
    double sum = 0, weight = 0;
    for (double period = largest; period >= 2.0; period /= 2.0, ++seed) {
        const double w = period >= 8 ? 1.0 : 0.5 + period / 16;
        sum += noise(px / period, py / period, seed) * w;
        weight += w;
    }
    // A sum of many octaves crowds around 0.5; spread it back out.
    return 0.5 + (sum / weight - 0.5) * 2.2;
}

// Octaves weighted by their period: soft shapes such as clouds.
double soft(double px, double py, double largest, std::uint32_t seed) {
    double sum = 0, weight = 0;
    for (double period = largest; period >= 2.0; period /= 2.0, ++seed) {
        sum += noise(px / period, py / period, seed) * period;
        weight += period;
    }
    return sum / weight;
}

double ridgeLine(double u, double base, double height, double cells, std::uint32_t seed) {
    double sum = 0, amplitude = 0.5;
    for (int octave = 0; octave < 6; ++octave, cells *= 2, amplitude *= 0.5)
        sum += (noise(u * cells, 0.5, seed + octave) - 0.5) * amplitude;
    return base + height * sum;
}

double mixTo(double a, double b, double t) { return a + (b - a) * t; }
double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QRgb photoPixel(int px, int py, QSize size, std::uint32_t seed) {
    const double w = size.width(), h = size.height();
    const double u = px / w, v = py / h;
    // Distances in the scene scale with the picture, so that every size shows the same scene.
    const double sx = px * (4000.0 / w), sy = py * (4000.0 / w);
    const double farTop = ridgeLine(u, 0.40, 0.30, 3, seed + 100);
    const double nearTop = ridgeLine(u, 0.60, 0.22, 2, seed + 200);
    double r, g, b;
    if (v < farTop) {
        const double cloud = smooth(0.55, 0.8, soft(sx, sy * 2.5, 900, seed + 300));
        r = mixTo(40, 170, v / farTop);
        g = mixTo(80, 200, v / farTop);
        b = mixTo(160, 235, v / farTop);
        r = mixTo(r, 245, cloud * 0.85);
        g = mixTo(g, 245, cloud * 0.85);
        b = mixTo(b, 250, cloud * 0.85);
    } else if (v < nearTop) {
        const double rock = detail(sx, sy, 500, seed + 400);
        const double light = 0.55 + 0.9 * rock;
        const double haze = 0.55 - 0.35 * (v - farTop) / std::max(nearTop - farTop, 0.01);
        r = mixTo(95 * light, 175, haze);
        g = mixTo(100 * light, 190, haze);
        b = mixTo(115 * light, 215, haze);
    } else {
        const double field = detail(sx, sy, 1400, seed + 500);
        const double texture = detail(sx, sy, 160, seed + 600);
        const double light = 0.45 + 1.1 * texture;
        const double dry = smooth(0.45, 0.65, field);
        r = mixTo(55, 150, dry) * light;
        g = mixTo(95, 125, dry) * light;
        b = mixTo(35, 70, dry) * light;
    }
    // Sensor grain, a little stronger in the shadows.
    const std::uint32_t n = hash(px, py, seed + 700);
    const double grain = ((n & 0xff) + ((n >> 8) & 0xff) - 255.0) / 255.0 * 9.0;
    const double chroma = (((n >> 16) & 0xff) - 127.5) / 127.5 * 2.0;
    auto channel = [](double c) { return int(std::clamp(std::lround(c), 0L, 255L)); };
    return qRgb(channel(r + grain + chroma), channel(g + grain), channel(b + grain - chroma));
}

// Rows split over the cores: the big picture has 12 million pixels.
template <class PerRow>
void forRows(int rows, PerRow perRow) {
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([=] {
            for (int y = w; y < rows; y += workers) perRow(y);
        });
    for (std::thread& t : threads) t.join();
}

// A 6 x 7 x 6 colour cube with 4 x 4 ordered dithering: what a GIF made from
// a photo by a simple tool looks like.
QImage toIndexed(const QImage& picture) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b) table.push_back(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
    indexed.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
            auto level = [t](int c, int steps) { return std::min(steps, int(c * steps / 255.0 + t)); };
            out[x] = uchar(level(qRed(in[x]), 5) * 42 + level(qGreen(in[x]), 6) * 6 + level(qBlue(in[x]), 5));
        }
    }
    return indexed;
}

void save(const QImage& picture, const std::filesystem::path& file, const char* format, int quality = -1) {
    QImageWriter writer(QString::fromStdString(file.string()), format);
    // libjpeg's defaults subsample the chroma 2 x 2 (4:2:0), as cameras do.
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(picture)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

QImage paintPhoto(QSize size, std::uint32_t seed) {
    QImage picture(size, QImage::Format_RGB32);
    forRows(size.height(), [&](int y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) row[x] = photoPixel(x, y, size, seed);
    });
    return picture;
}

std::vector<BenchPicture> writeBenchPictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<BenchPicture> pictures{
        {"photo-4000x3000.jpg", "JPEG 4000x3000"},
        {"photo-1920x1080.jpg", "JPEG 1920x1080"},
        {"photo-640x480.gif", "GIF 640x480"},
        {"photo-1920x1080.bmp", "BMP 1920x1080"},
    };
    save(paintPhoto({4000, 3000}, 1), folder / pictures[0].file, "jpeg", 90);
    save(paintPhoto({1920, 1080}, 2), folder / pictures[1].file, "jpeg", 90);
    const std::filesystem::path gif = folder / pictures[2].file;
    if (!samples::writeGif(toIndexed(paintPhoto({640, 480}, 3)), QString::fromStdString(gif.string())))
        throw std::runtime_error("cannot write " + gif.string());
    // RGB32 is what Qt's BMP writer stores as 24 bits per pixel.
    save(paintPhoto({1920, 1080}, 4), folder / pictures[3].file, "bmp");
    return pictures;
}

void writeTinyPictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const QImage tiny = paintPhoto({8, 8}, 5);
    save(tiny, folder / "tiny.jpg", "jpeg", 90);
    save(tiny, folder / "tiny.bmp", "bmp");
    const std::filesystem::path gif = folder / "tiny.gif";
    if (!samples::writeGif(toIndexed(tiny), QString::fromStdString(gif.string())))
        throw std::runtime_error("cannot write " + gif.string());
}

}  // namespace murvo::bench
