#include "scripts/samples/Canvas.h"
#include "scripts/samples/Scenes.h"

#include <cmath>

namespace murvo::samples {
namespace {

void stars(QPainter& p, double w, double horizon, std::uint64_t seed, int count) {
    Rng rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.uniform(0, w);
        // Fewer stars low in the sky, where the air is thicker.
        const double y = horizon * std::pow(rng.uniform(), 1.6);
        const double fade = 1.0 - smoothstep(0.55, 1.0, y / horizon);
        const double bright = std::pow(rng.uniform(), 3.0);
        const double r = 0.5 + 1.3 * bright;
        p.setBrush(withAlpha(QColor(235, 240, 255), (0.25 + 0.75 * bright) * fade));
        p.drawEllipse(QPointF(x, y), r, r);
        if (bright > 0.8) glow(p, QPointF(x, y), r * 7, QColor(190, 210, 255), 0.35 * fade);
    }
}

}  // namespace

// A full moon over a calm sea: a deep night sky with stars, the moon with
// its halo, a low dark coast and a path of broken moonlight on the water.
QImage paintMoonlitSea(QSize size) {
    const double w = size.width(), h = size.height();
    const double horizon = h * 0.62;
    QImage canvas = newCanvas(size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    fillVertical(p, QRectF(0, 0, w, horizon),
                 {{0.0, QColor(6, 10, 30)}, {0.45, QColor(16, 30, 70)}, {0.85, QColor(44, 66, 112)},
                  {1.0, QColor(70, 92, 134)}});
    stars(p, w, horizon, 21, 700);

    const QPointF moon(w * 0.68, h * 0.24);
    const double moonRadius = h * 0.052;
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    glow(p, moon, h * 0.75, QColor(90, 120, 180), 0.55);
    glow(p, moon, moonRadius * 4.0, QColor(200, 215, 240), 0.55);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Thin clouds drifting past, silvered near the moon.
    const QImage clouds = softLayer(size, 4, [&](double u, double v) {
        if (v > 0.62) return premultiplied(0, 0, 0, 0);
        const double n = fbm2(u * 2.6 + 3.0, v * 11.0, 33u, 5, 0.55);
        const double cover = smoothstep(0.56, 0.78, n) * smoothstep(0.05, 0.2, v) * (1 - smoothstep(0.45, 0.6, v));
        const double du = (u - 0.68) * w / h, dv = v - 0.24;
        const double lit = std::exp(-(du * du + dv * dv) * 9.0);
        return premultiplied(0.45 + 0.45 * lit, 0.52 + 0.42 * lit, 0.68 + 0.3 * lit, cover * (0.35 + 0.4 * lit));
    });
    p.drawImage(0, 0, clouds);

    // The moon's face: a bright disc with faint grey seas.
    QPainterPath disc;
    disc.addEllipse(moon, moonRadius, moonRadius);
    QRadialGradient face(moon - QPointF(moonRadius * 0.3, moonRadius * 0.3), moonRadius * 1.4);
    face.setColorAt(0, QColor(255, 253, 240));
    face.setColorAt(1, QColor(226, 228, 214));
    p.fillPath(disc, face);
    p.save();
    p.setClipPath(disc);
    // The large seas roughly where they lie on the real moon.
    const struct { double x, y, rx, ry; } maria[] = {
        {-0.30, -0.36, 0.30, 0.26}, {0.20, -0.30, 0.18, 0.17}, {0.30, -0.02, 0.22, 0.20}, {-0.55, 0.02, 0.30, 0.42},
        {-0.15, 0.45, 0.22, 0.17}, {0.56, 0.16, 0.14, 0.16}, {0.70, -0.26, 0.11, 0.10},
    };
    p.setPen(Qt::NoPen);
    for (const auto& m : maria) {
        const QPointF at = moon + QPointF(m.x, m.y) * moonRadius;
        const double r = moonRadius * std::max(m.rx, m.ry) * 1.5;
        QRadialGradient g(at, r);
        for (int i = 0; i <= 8; ++i) g.setColorAt(i / 8.0, QColor(160, 166, 164, int(70 * std::exp(-i * i / 16.0) * (1 - i / 8.0))));
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
    p.restore();

    // Sea: lighter towards the horizon, where it mirrors the sky.
    fillVertical(p, QRectF(0, horizon, w, h - horizon),
                 {{0.0, QColor(60, 80, 120)}, {0.04, QColor(42, 60, 98)}, {0.3, QColor(22, 36, 70)}, {1.0, QColor(5, 10, 26)}});

    // Low coast on the left, far away.
    auto coast = [&](double x) {
        const double u = x / w;
        const double land = 1.0 - smoothstep(0.30, 0.48, u);
        const double hill = fbm1(x / h * 3.0, 71u, 4) * 0.05 + 0.012;
        return horizon - h * hill * land;
    };
    p.fillPath(silhouette(w * 0.5, horizon, coast, 2.0), QColor(10, 16, 34));

    // Moonlight on the water: short dashes, wider and sparser towards the viewer.
    Rng glitter(13);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2600; ++i) {
        const double depth = std::pow(glitter.uniform(), 1.7);  // 0 at the horizon
        const double y = horizon + 2 + depth * (h - horizon - 2);
        const double spread = w * (0.015 + 0.11 * depth);
        const double offset = (glitter.uniform() + glitter.uniform() + glitter.uniform() - 1.5) * spread;
        const double x = moon.x() + offset;
        const double near = std::exp(-std::pow(offset / spread, 2) * 2.2);
        const double len = h * (0.004 + 0.03 * depth) * glitter.uniform(0.4, 1.0);
        const double thick = 0.6 + 2.2 * depth;
        p.setBrush(withAlpha(QColor(230, 235, 250), near * (0.25 + 0.6 * glitter.uniform()) * (1.0 - 0.5 * depth)));
        p.drawRoundedRect(QRectF(x - len / 2, y - thick / 2, len, thick), thick / 2, thick / 2);
    }

    // Gentle swell: faint bands that widen towards the viewer.
    const QImage swell = softLayer(size, 2, [&](double u, double v) {
        if (v * h < horizon) return premultiplied(0, 0, 0, 0);
        const double d = (v * h - horizon) / (h - horizon);
        const double n = fbm2(u * 6.0 / (0.2 + d), std::pow(d, 0.6) * 40.0, 91u, 3, 0.5);
        return premultiplied(0.6, 0.7, 0.9, smoothstep(0.55, 0.85, n) * 0.10 * (0.4 + d));
    });
    p.drawImage(0, 0, swell);
    p.end();
    return finish(canvas);
}

}  // namespace murvo::samples
