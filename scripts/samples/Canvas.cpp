/*
 * Supplies the noise, colour and painting helpers that the sample scenes are built from.
 * Randomness comes in two kinds: Rng is a stream, so a value depends on how many draws came before
 * it, while the noise functions derive each value from position and seed alone through hash() and
 * can be evaluated in any order. A scene starts with newCanvas(), paints with the helpers, ends
 * its QPainter and passes the canvas to finish().
 */
#include "scripts/samples/Canvas.h"

#include <algorithm>
#include <cmath>

namespace murvo::samples {
namespace {

// Negative coordinates wrap to large unsigned values, which is well defined. Both the noise and
// the dither in finish() read this, so changing a constant alters every picture.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Dividing by 2^32 - 1 makes both 0 and 1 reachable.
double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) { return hash(x, y, seed) / 4294967295.0; }

// Its first and second derivatives are zero at t = 0 and t = 1, so neighbouring noise cells join
// without a visible crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly. Each call uses up one next(), so
// adding or removing a draw shifts all later values of that Rng.
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / 9007199254740992.0; }

double noise1(double x, std::uint32_t seed) {
    // floor, not truncation, keeps the fraction in [0, 1) for negative x: -0.25 gives cell -1 and
    // fraction 0.75.
    const double fx = std::floor(x);
    const auto ix = std::int32_t(fx);
    return std::lerp(lattice(ix, 0, seed), lattice(ix + 1, 0, seed), fade(x - fx));
}

double noise2(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
    const double tx = fade(x - fx), ty = fade(y - fy);
    const double top = std::lerp(lattice(ix, iy, seed), lattice(ix + 1, iy, seed), tx);
    const double bottom = std::lerp(lattice(ix, iy + 1, seed), lattice(ix + 1, iy + 1, seed), tx);
    return std::lerp(top, bottom, ty);
}

double fbm1(double x, std::uint32_t seed, int octaves, double gain) {
    double sum = 0, weight = 1, total = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so the layers don't repeat one another's pattern.
        sum += weight * noise1(x * f, seed + std::uint32_t(o) * 101u);
        total += weight;
        weight *= gain;
        f *= 2.03;
    }
    // Dividing by the summed weights keeps the result in [0, 1]; three octaves at gain 0.5 weigh
    // 1.75. With no octaves this would be 0 / 0.
    return sum / total;
}

double fbm2(double x, double y, std::uint32_t seed, int octaves, double gain) {
    double sum = 0, weight = 1, total = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * noise2(x * f, y * f, seed + std::uint32_t(o) * 101u);
        total += weight;
        weight *= gain;
        f *= 2.03;
    }
    return sum / total;
}

double ridged1(double x, std::uint32_t seed, int octaves, double gain) {
    double sum = 0, weight = 1, total = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        // Folds the noise about its middle: 0.5 becomes a crest of 1, while 0 and 1 both become 0.
        // Squaring then narrows the crests, so noise of 0.4 gives 0.8 and adds 0.64.
        const double n = 1.0 - std::abs(2.0 * noise1(x * f, seed + std::uint32_t(o) * 131u) - 1.0);
        sum += weight * n * n;
        total += weight;
        weight *= gain;
        f *= 2.1;
    }
    return sum / total;
}

// The edges must differ. Passing the larger one first gives a falling ramp.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(std::lerp(a.redF(), b.redF(), t)), float(std::lerp(a.greenF(), b.greenF(), t)),
                            float(std::lerp(a.blueF(), b.blueF(), t)), float(std::lerp(a.alphaF(), b.alphaF(), t)));
}

// Replaces the colour's own alpha instead of scaling it, which is why glow() multiplies by
// alphaF() itself.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QRgba64 premultiplied(double r, double g, double b, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    // Clamping before multiplying keeps each channel at or below alpha, as premultiplied formats
    // require.
    auto c = [a](double v) { return quint16(std::lround(std::clamp(v, 0.0, 1.0) * a * 65535.0)); };
    return qRgba64(c(r), c(g), c(b), quint16(std::lround(a * 65535.0)));
}

QImage newCanvas(QSize size) {
    QImage canvas(size, QImage::Format_RGBX64);
    canvas.fill(Qt::black);
    return canvas;
}

QImage finish(const QImage& canvas) {
    // Guarantees the layout that the QRgba64 cast below relies on.
    const QImage source = canvas.convertToFormat(QImage::Format_RGBX64);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgba64* src = reinterpret_cast<const QRgba64*>(source.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Half a step of noise either way hides the 8-bit steps of slow gradients.
            const double d = hash(x, y, 7u) / 4294967295.0 - 0.5;
            // 65535 / 257 = 255, so this maps 16 bits to 8. A value of 100.25 becomes 101 in about
            // a quarter of the pixels and 100 in the rest. White plus the largest noise would
            // reach 256, hence the clamp. Sharing d between the channels keeps the grain grey.
            auto channel = [d](unsigned v) { return std::clamp(int(std::floor(v / 257.0 + 0.5 + d)), 0, 255); };
            dst[x] = qRgb(channel(src[x].red()), channel(src[x].green()), channel(src[x].blue()));
        }
    }
    return out;
}

void fillVertical(QPainter& p, const QRectF& rect, const Stops& stops) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
    p.fillRect(rect, g);
}

void glow(QPainter& p, QPointF centre, double radius, const QColor& colour, double strength) {
    QRadialGradient g(centre, radius);
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        // The Gaussian alone would still be about 0.011 at the rim and leave a faint edge; the
        // factor 1 - t brings it to zero.
        const double a = strength * std::exp(-t * t * 4.5) * (1.0 - t);
        g.setColorAt(t, withAlpha(colour, a * colour.alphaF()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

QPainterPath silhouette(double width, double bottom, const std::function<double(double)>& top, double step) {
    QPainterPath path;
    path.moveTo(-2, bottom);
    // Runs past both sides so that the antialiased vertical edges fall outside the picture. top
    // must therefore accept x below 0 and beyond width, and step must be positive.
    for (double x = -2; x <= width + step + 2; x += step) path.lineTo(x, top(x));
    path.lineTo(width + step + 2, bottom);
    path.closeSubpath();
    return path;
}

QPainterPath firTree(QPointF base, double height, double width, Rng& rng) {
    const int tiers = 5 + int(rng.uniform(0, 4));
    std::vector<double> spread(tiers + 1);
    // Drawn once per tier and used for both sides, so the tree is symmetrical. The factor of up to
    // 1.1 lets the lowest tier slightly exceed width.
    for (int t = 1; t <= tiers; ++t) spread[t] = width * 0.5 * std::pow(double(t) / tiers, 0.9) * rng.uniform(0.85, 1.1);
    const double top = base.y() - height;
    auto tierY = [&](int t) { return top + height * (0.08 + 0.9 * t / tiers); };
    QPainterPath fir;
    fir.moveTo(base.x(), top);
    for (int t = 1; t <= tiers; ++t) {
        fir.lineTo(base.x() + spread[t], tierY(t));
        // The notch lies further in and a little higher than the branch tip, which makes the
        // branch droop.
        if (t < tiers) fir.lineTo(base.x() + spread[t] * 0.4, tierY(t) - height * 0.025);
    }
    fir.lineTo(base.x() + width * 0.04, tierY(tiers));
    fir.lineTo(base.x() + width * 0.04, base.y());
    fir.lineTo(base.x() - width * 0.04, base.y());
    fir.lineTo(base.x() - width * 0.04, tierY(tiers));
    // Climbs the left side in reverse, notch before tip, so that the outline closes as one
    // mirrored polygon.
    for (int t = tiers; t >= 1; --t) {
        if (t < tiers) fir.lineTo(base.x() - spread[t] * 0.4, tierY(t) - height * 0.025);
        fir.lineTo(base.x() - spread[t], tierY(t));
    }
    fir.closeSubpath();
    return fir;
}

void haze(QPainter& p, double width, double yTop, double yBottom, const QColor& colour, double alpha) {
    QLinearGradient g(0, yTop, 0, yBottom);
    g.setColorAt(0, withAlpha(colour, 0));
    g.setColorAt(0.6, withAlpha(colour, alpha * 0.55));
    g.setColorAt(1, withAlpha(colour, alpha));
    p.fillRect(QRectF(0, yTop, width, yBottom - yTop), g);
}

QImage softLayer(QSize full, int shrink, const std::function<QRgba64(double u, double v)>& paint) {
    const int w = std::max(2, full.width() / shrink), h = std::max(2, full.height() / shrink);
    QImage small(w, h, QImage::Format_RGBA64_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgba64* row = reinterpret_cast<QRgba64*>(small.scanLine(y));
        // Samples pixel centres. u and v each span the whole picture whatever its shape, so
        // callers needing round or evenly scaled forms multiply u by the aspect ratio.
        for (int x = 0; x < w; ++x) row[x] = paint((x + 0.5) / w, (y + 0.5) / h);
    }
    // Smoothing averages neighbouring pixels, and premultiplied colours keep transparent ones from
    // tinting the edges.
    return small.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace murvo::samples
