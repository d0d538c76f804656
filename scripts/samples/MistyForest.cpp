#include "scripts/samples/Canvas.h"
#include "scripts/samples/Scenes.h"

#include <cmath>

namespace murvo::samples {

// Early morning in a hilly fir forest: rows of trees fading into the mist
// with distance, the sun breaking through the haze high on the right and
// its rays falling across the valley.
QImage paintMistyForest(QSize size) {
    const double w = size.width(), h = size.height();
    QImage canvas = newCanvas(size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor mist(230, 229, 214);
    fillVertical(p, QRectF(0, 0, w, h),
                 {{0.0, QColor(142, 170, 182)}, {0.35, QColor(196, 210, 206)}, {0.6, mist}, {1.0, mist}});
    const QPointF sun(w * 0.74, h * 0.22);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    glow(p, sun, h * 0.8, QColor(255, 220, 170), 0.55);
    glow(p, sun, h * 0.12, QColor(255, 246, 220), 0.9);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    struct Row {
        double ground, hills, treeMin, treeMax;
        int trees;
        QColor colour;
        std::uint32_t seed;
    };
    const Row rows[] = {
        {0.50, 0.10, 0.030, 0.055, 420, QColor(170, 190, 186), 3u},
        {0.60, 0.09, 0.045, 0.080, 300, QColor(128, 154, 152), 5u},
        {0.72, 0.08, 0.065, 0.115, 200, QColor(84, 112, 110), 7u},
        {0.86, 0.07, 0.100, 0.170, 110, QColor(46, 68, 66), 9u},
        {1.02, 0.06, 0.220, 0.420, 14, QColor(20, 32, 32), 11u},
    };
    const int count = int(std::size(rows));
    for (int i = 0; i < count; ++i) {
        const Row& r = rows[i];
        auto ground = [&](double x) { return h * (r.ground - r.hills * fbm1(x / h * 1.4, r.seed, 4)); };
        p.fillPath(silhouette(w, h, ground, 3.0), r.colour);
        Rng rng(r.seed);
        for (int t = 0; t < r.trees; ++t) {
            double x = rng.uniform(-0.03, 1.03) * w;
            // The front row only frames the picture, at its two edges.
            if (i == count - 1) x = (t % 2 == 0) ? rng.uniform(-0.04, 0.16) * w : rng.uniform(0.84, 1.04) * w;
            const double height = h * rng.uniform(r.treeMin, r.treeMax);
            p.fillPath(firTree(QPointF(x, ground(x) + height * 0.05), height, height * rng.uniform(0.30, 0.42), rng),
                       r.colour);
        }
        if (i + 1 < count) {
            // Mist settles in the valleys between the rows, and drifts in patches.
            const double top = h * (r.ground - r.hills - 0.06);
            haze(p, w, top, h * (rows[i + 1].ground - rows[i + 1].hills * 0.3), mist, 0.78 - 0.1 * i);
            const std::uint32_t seed = r.seed * 13u;
            const QImage drift = softLayer(size, 4, [&](double u, double v) {
                const double band = std::exp(-std::pow((v - r.ground + 0.03) / 0.06, 2));
                const double n = fbm2(u * 5.0, v * 14.0, seed, 4, 0.5);
                return premultiplied(mist.redF(), mist.greenF(), mist.blueF(), band * smoothstep(0.4, 0.75, n) * 0.5);
            });
            p.drawImage(0, 0, drift);
        }
        if (i == 1) {
            // Rays of sun through the mist, behind the nearer rows: soft
            // wedges fanning out below the sun, brightest near it.
            const double aspect = w / h;
            const QImage rays = softLayer(size, 4, [&](double u, double v) {
                const double dx = (u - sun.x() / w) * aspect, dy = v - sun.y() / h;
                if (dy <= 0) return premultiplied(0, 0, 0, 0);
                const double angle = std::atan2(dy, dx);
                const double beam = smoothstep(0.45, 0.8, fbm1(angle * 14.0, 61u, 3, 0.5));
                const double distance = std::sqrt(dx * dx + dy * dy);
                const double fade = std::exp(-distance * 1.6) * smoothstep(0.0, 0.12, dy);
                return premultiplied(1.0, 0.93, 0.80, beam * fade * 0.32);
            });
            p.setCompositionMode(QPainter::CompositionMode_Screen);
            p.drawImage(0, 0, rays);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    // Warm light spilling over everything near the sun.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    glow(p, sun, h * 1.1, QColor(255, 196, 130), 0.3);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.end();
    return finish(canvas);
}

}  // namespace murvo::samples
