#include "scripts/samples/Canvas.h"
#include "scripts/samples/Scenes.h"

#include <cmath>

namespace murvo::samples {
namespace {

// One curtain of light: a bright, sharp lower edge that waves across the
// sky, fine vertical rays, and a glow that fades and turns violet upwards.
struct Curtain {
    double edge, tilt, sway, reach, strength;
    std::uint32_t seed;
};

QRgba64 aurora(double u, double v, double aspect, const Curtain* curtains, int count) {
    double green = 0, red = 0, blue = 0;
    for (int i = 0; i < count; ++i) {
        const Curtain& c = curtains[i];
        const double x = u * aspect;
        const double edge = c.edge + c.tilt * (u - 0.5) + c.sway * (fbm1(x * 1.9, c.seed, 4) - 0.5) +
                            0.035 * std::sin(x * 4.3 + c.seed);
        const double above = edge - v;  // height above the lower edge
        if (above < -0.05) continue;
        const double rays = std::pow(fbm1(x * 46.0, c.seed + 5u, 3, 0.6), 1.6) * 1.6;
        const double reach = c.reach * (0.55 + 0.9 * fbm1(x * 9.0, c.seed + 7u, 2));
        const double band = smoothstep(0.22, 0.62, fbm1(x * 1.6 + 4.0, c.seed + 9u, 3));
        const double base = above < 0 ? std::exp(-std::pow(above / 0.012, 2)) : std::exp(-above / reach);
        const double intensity = c.strength * band * (0.35 + 0.65 * rays) * base;
        const double high = smoothstep(0.0, reach * 1.8, above);
        green += intensity * (1.0 - 0.8 * high);
        red += intensity * (0.08 + 0.6 * high);
        blue += intensity * (0.32 + 0.5 * high);
    }
    return premultiplied(std::min(1.0, red * 0.8), std::min(1.0, green), std::min(1.0, blue * 0.9), 1.0);
}

}  // namespace

// Northern lights over a snowy ridge on a clear winter night: stars, green
// and violet curtains, snow faintly lit by them, and dark firs in front.
QImage paintAuroraRidge(QSize size) {
    const double w = size.width(), h = size.height();
    QImage canvas = newCanvas(size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    fillVertical(p, QRectF(0, 0, w, h),
                 {{0.0, QColor(3, 6, 18)}, {0.35, QColor(6, 16, 36)}, {0.62, QColor(14, 40, 62)},
                  {1.0, QColor(10, 24, 40)}});

    Rng rng(31);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 900; ++i) {
        const QPointF at(rng.uniform(0, w), rng.uniform(0, h * 0.7));
        const double bright = std::pow(rng.uniform(), 3.0);
        p.setBrush(withAlpha(QColor(230, 238, 255), 0.25 + 0.75 * bright));
        const double r = 0.5 + 1.2 * bright;
        p.drawEllipse(at, r, r);
    }

    const Curtain curtains[] = {
        {0.44, -0.16, 0.10, 0.14, 1.0, 3u},
        {0.27, 0.10, 0.08, 0.10, 0.5, 19u},
    };
    const double aspect = w / h;
    const QImage lights = softLayer(size, 3, [&](double u, double v) {
        return aurora(u, v, aspect, curtains, int(std::size(curtains)));
    });
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, lights);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const double shore = h * 0.80;  // where the lake begins

    // The ridge: snow lit from the left by the aurora, its right-hand faces in
    // shadow. Each face is split off along a jagged line running down from a summit.
    auto ridge = [&](double x) {
        const double u = x / w;
        const double peak = std::pow(std::max(0.0, 1.0 - std::abs(u - 0.36) * 2.2), 1.4);
        const double second = std::pow(std::max(0.0, 1.0 - std::abs(u - 0.82) * 3.2), 1.3);
        return h * (0.76 - 0.15 * peak - 0.08 * second - 0.025 * ridged1(x / h * 5.0, 77u, 5, 0.5));
    };
    const QPainterPath snow = silhouette(w, h, ridge, 2.0);
    QLinearGradient snowLight(0, h * 0.6, 0, h * 0.85);
    snowLight.setColorAt(0, QColor(150, 196, 200));
    snowLight.setColorAt(0.6, QColor(82, 118, 140));
    snowLight.setColorAt(1, QColor(40, 60, 84));
    p.fillPath(snow, snowLight);
    p.save();
    p.setClipPath(snow);
    // Each shaded face runs from a summit down its spur, and back up the
    // crease that falls from the lowest point before the next summit.
    auto wandering = [&](QPainterPath& path, QPointF from, QPointF to, std::uint32_t seed) {
        const int steps = 60;
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            const QPointF at = from + (to - from) * t;
            path.lineTo(at.x() + w * 0.03 * (fbm1(t * 7.0, seed, 4, 0.6) - 0.5) * std::sin(t * M_PI), at.y());
        }
    };
    auto lowest = [&](double from, double to) {
        double best = from;
        for (double x = from; x <= to; x += 2)
            if (ridge(x) > ridge(best)) best = x;
        return best;
    };
    const double summits[] = {0.36 * w, 0.82 * w};
    const double valleys[] = {lowest(0.45 * w, 0.78 * w), w * 1.05};
    for (int i = 0; i < 2; ++i) {
        const QPointF summit(summits[i], ridge(summits[i]) - 2);
        const QPointF valley(valleys[i], ridge(valleys[i]) - 2);
        QPainterPath shade;
        shade.moveTo(summit);
        // Both lines end at the lake's edge; nothing below it shows.
        const QPointF spurFoot(summit.x() + w * 0.06, shore);
        wandering(shade, summit, spurFoot, 5u + i);
        const QPointF creaseFoot(std::max(spurFoot.x(), valley.x() - w * 0.16), shore);
        shade.lineTo(spurFoot.x(), h);
        shade.lineTo(creaseFoot.x(), h);
        shade.lineTo(creaseFoot);
        wandering(shade, creaseFoot, valley, 7u + i);
        shade.lineTo(valley.x(), 0);
        shade.lineTo(summit.x(), 0);
        shade.closeSubpath();
        QLinearGradient dark(0, summit.y(), 0, h * 0.85);
        dark.setColorAt(0, QColor(40, 64, 96, 200));
        dark.setColorAt(1, QColor(18, 30, 52, 220));
        p.fillPath(shade, dark);
    }
    p.restore();
    haze(p, w, h * 0.72, h * 0.84, QColor(40, 80, 100), 0.4);

    // A strip of shore with firs, almost black against the snow.
    auto land = [&](double x) { return shore - h * (0.006 + 0.014 * fbm1(x / h * 3.0, 88u, 3)); };
    p.fillPath(silhouette(w, shore + 2, land, 3.0), QColor(14, 22, 34));
    Rng trees(17);
    for (int i = 0; i < 40; ++i) {
        const double x = trees.uniform(-0.02, 1.02) * w;
        // Taller trees towards the sides frame the mountain.
        const double side = std::abs(x / w - 0.45) * 2.0;
        const double height = h * trees.uniform(0.025, 0.05) * (0.8 + 1.2 * side * side);
        p.fillPath(firTree(QPointF(x, land(x) + h * 0.004), height, height * trees.uniform(0.28, 0.36), trees),
                   QColor(8, 14, 24));
    }
    p.end();

    // A still lake mirrors everything above the shore, softened and darker.
    const int lakeTop = int(shore);
    const QImage mirrored = canvas.copy(0, 2 * lakeTop - h, int(w), h - lakeTop).mirrored(false, true);
    const QImage soft = mirrored.scaled(int(w) / 3, mirrored.height() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .scaled(mirrored.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.begin(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, lakeTop, w, h - lakeTop), QColor(4, 10, 20));
    p.setOpacity(0.6);
    p.drawImage(0, lakeTop, soft);
    p.setOpacity(1.0);
    Rng ripples(23);
    for (int i = 0; i < 160; ++i) {
        const double d = ripples.uniform();
        const double y = lakeTop + 3 + d * d * (h - lakeTop - 3);
        const double len = w * ripples.uniform(0.03, 0.25);
        const double x = ripples.uniform(-0.1, 1.0) * w;
        p.fillRect(QRectF(x, y, len, 1.0 + 1.5 * d), QColor(120, 170, 190, int(8 + 12 * ripples.uniform())));
    }
    fillVertical(p, QRectF(0, lakeTop, w, h - lakeTop), {{0.0, QColor(0, 0, 0, 0)}, {1.0, QColor(2, 6, 14, 150)}});
    p.end();
    return finish(canvas);
}

}  // namespace murvo::samples
