/*
 * Paints the scene from back to front on one canvas, so that each layer covers what lies behind
 * it: sky, glow, clouds, sun disc, then the ridges from far to near and finally the birds.
 * Positions and sizes are fractions of the width or height, which lets the composition follow the
 * requested size. The noise and the random generator have fixed seeds.
 */
#include "scripts/samples/Canvas.h"
#include "scripts/samples/Scenes.h"

#include <cmath>

namespace murvo::samples {

// Evening over ranges of mountains: a warm sky, a low sun half hidden by the
// farthest ridge, thin lit clouds, and ridges that darken and sharpen as they
// come closer, with mist lying in each valley.
QImage paintSunsetMountains(QSize size) {
    const double w = size.width(), h = size.height();
    QImage canvas = newCanvas(size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor horizon(255, 214, 150);
    fillVertical(p, QRectF(0, 0, w, h),
                 {{0.00, QColor(28, 30, 74)},
                  {0.22, QColor(78, 52, 112)},
                  {0.40, QColor(176, 86, 122)},
                  {0.52, QColor(238, 128, 98)},
                  {0.62, horizon},
                  {1.00, QColor(255, 226, 176)}});

    const QPointF sun(w * 0.63, h * 0.515);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    glow(p, sun, h * 0.95, QColor(255, 150, 90), 0.55);
    glow(p, sun, h * 0.30, QColor(255, 214, 150), 0.8);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Long, thin clouds, lit from below by the sun.
    const QImage clouds = softLayer(size, 4, [&](double u, double v) {
        // Clouds fade in from 0.12 to 0.26 of the height, and out again from 0.40 to 0.52.
        const double band = smoothstep(0.12, 0.26, v) * (1.0 - smoothstep(0.40, 0.52, v));
        const double n = fbm2(u * 3.0, v * 26.0, 11u, 5, 0.55);
        const double streak = smoothstep(0.52, 0.72, n) * band;
        // 0.63 is the sun's horizontal position and must move with it. There lit is 1 and a full
        // streak has an alpha of 0.35 + 0.45 = 0.80; far away it drops towards 0.35.
        const double lit = std::exp(-std::pow((u - 0.63) * 1.8, 2));
        const double r = 1.0, g = 0.62 + 0.22 * lit, b = 0.52 + 0.12 * lit;
        return premultiplied(r, g, b, streak * (0.35 + 0.45 * lit));
    });
    p.drawImage(0, 0, clouds);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 214));
    p.drawEllipse(sun, h * 0.045, h * 0.045);

    struct Range {
        double base, height, scale, sharp;
        QColor top, bottom;
        std::uint32_t seed;
    };
    // Listed from far to near, because later ridges are painted over earlier ones.
    const Range ranges[] = {
        {0.600, 0.160, 2.6, 0.85, QColor(196, 120, 142), QColor(214, 150, 150), 3u},
        {0.660, 0.150, 2.0, 0.70, QColor(150, 84, 126), QColor(178, 112, 138), 17u},
        {0.730, 0.140, 1.6, 0.60, QColor(104, 58, 108), QColor(128, 80, 120), 29u},
        {0.830, 0.160, 1.2, 0.55, QColor(64, 38, 84), QColor(82, 52, 96), 41u},
        {0.950, 0.170, 0.9, 0.45, QColor(32, 22, 52), QColor(40, 28, 60), 53u},
    };
    const int count = int(std::size(ranges));
    for (int i = 0; i < count; ++i) {
        const Range& r = ranges[i];
        auto top = [&](double x) {
            // Dividing by the height, not the width, keeps the ridges' proportions when the
            // picture is wider or narrower.
            const double u = x / h * r.scale;
            const double crest = ridged1(u, r.seed, 6, 0.48);
            const double roll = fbm1(u * 0.35, r.seed + 7u, 3);
            // y grows downwards, so larger noise values lift the ridge above its base. A sharp of
            // 0.85 takes 85% from the jagged crest and 15% from the smooth roll.
            return h * (r.base - r.height * (r.sharp * crest + (1 - r.sharp) * roll));
        };
        const QPainterPath path = silhouette(w, h, top, 2.0);
        QLinearGradient g(0, h * (r.base - r.height), 0, h * (r.base + 0.08));
        g.setColorAt(0, r.top);
        g.setColorAt(1, r.bottom);
        p.fillPath(path, g);
        // The haze lies over this ridge but under the next. The nearest ridge gets none, as there
        // is no following entry to read; the strength falls from 0.55 to 0.31.
        if (i + 1 < count)
            haze(p, w, h * (r.base - r.height * 0.35), h * (ranges[i + 1].base - 0.02), mix(horizon, r.bottom, 0.45),
                 0.55 - 0.08 * i);
    }

    // A few birds on their way home, small enough to be found, not noticed.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 26, 50, 200), h * 0.0018, Qt::SolidLine, Qt::RoundCap));
    Rng rng(5);
    for (int i = 0; i < 5; ++i) {
        const QPointF at(w * (0.30 + rng.uniform(0, 0.12)), h * (0.30 + rng.uniform(0, 0.07)));
        const double s = h * rng.uniform(0.006, 0.010);
        QPainterPath bird;
        // Two arcs meet at the body, with wing tips and control points above it.
        bird.moveTo(at + QPointF(-s, -s * 0.35));
        bird.quadTo(at + QPointF(-s * 0.45, -s * 0.55), at);
        bird.quadTo(at + QPointF(s * 0.45, -s * 0.55), at + QPointF(s, -s * 0.35));
        p.drawPath(bird);
    }
    // The painter must let go of the canvas before the image is finished and returned.
    p.end();
    return finish(canvas);
}

}  // namespace murvo::samples
