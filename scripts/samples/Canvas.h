#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace murvo::samples {

// The brushes every scene shares. Scenes paint on a 16-bit-per-channel canvas
// so that wide, slow skies do not band, and finish() brings the result down to
// 8 bits with a faint dither. Every random choice comes from a seed, so a
// picture is the same on every build.

// SplitMix64: small, fast and identical on every compiler, unlike the
// distributions of <random>.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(double lo = 0.0, double hi = 1.0);

private:
    std::uint64_t state_;
};

// Smooth value noise in [0, 1]; one cell per unit of x (and y).
double noise1(double x, std::uint32_t seed);
double noise2(double x, double y, std::uint32_t seed);
// Fractal sums of the above, normalised to [0, 1]; each octave doubles the
// frequency and multiplies the weight by gain.
double fbm1(double x, std::uint32_t seed, int octaves, double gain = 0.5);
double fbm2(double x, double y, std::uint32_t seed, int octaves, double gain = 0.5);
// Sharp crests for mountain ridges: 1 at a crest, 0 in the valleys.
double ridged1(double x, std::uint32_t seed, int octaves, double gain = 0.5);

double smoothstep(double edge0, double edge1, double x);
QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor c, double alpha);

// A premultiplied 16-bit colour from straight channels in [0, 1].
QRgba64 premultiplied(double r, double g, double b, double alpha);

// An opaque 16-bit canvas.
QImage newCanvas(QSize size);
// The canvas as an 8-bit RGB32 picture, dithered by a fixed pattern.
QImage finish(const QImage& canvas);

using Stops = std::vector<std::pair<double, QColor>>;
void fillVertical(QPainter& p, const QRectF& rect, const Stops& stops);

// A soft light: alpha falls off like a Gaussian from the centre to radius.
void glow(QPainter& p, QPointF centre, double radius, const QColor& colour, double strength = 1.0);

// The region below the curve y = top(x) across the given width, down to bottom.
QPainterPath silhouette(double width, double bottom, const std::function<double(double)>& top, double step = 3.0);

// A fir seen from the side: tiers of drooping branches, narrower towards the
// tip. rng varies the tiers so that no two trees are alike.
QPainterPath firTree(QPointF base, double height, double width, Rng& rng);

// A band of mist: transparent at yTop, growing to alpha at yBottom and below.
void haze(QPainter& p, double width, double yTop, double yBottom, const QColor& colour, double alpha);

// A picture computed per pixel at a fraction of the final size and smoothly
// enlarged: right for soft things (mist, aurora, clouds) and much faster
// than working at full size. paint receives u, v in [0, 1] and returns a
// premultiplied colour.
QImage softLayer(QSize full, int shrink, const std::function<QRgba64(double u, double v)>& paint);

}  // namespace murvo::samples
