#include "scripts/samples/Canvas.h"
#include "scripts/samples/Scenes.h"

#include <algorithm>
#include <cmath>

namespace murvo::samples {
namespace {

// A defocused point of light: an even disc with a slightly brighter rim
// and a soft edge, as a lens draws it.
void bokeh(QPainter& p, QPointF centre, double radius, const QColor& colour, double alpha) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, withAlpha(colour, alpha * 0.75));
    g.setColorAt(0.78, withAlpha(colour, alpha * 0.85));
    g.setColorAt(0.92, withAlpha(colour, alpha));
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

}  // namespace

// Abstract: deep colours flowing into one another, a soft ribbon of light
// across them and out-of-focus lights drifting along it.
QImage paintBokehGlow(QSize size) {
    const double w = size.width(), h = size.height();
    QImage canvas = newCanvas(size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    fillVertical(p, QRectF(0, 0, w, h), {{0.0, QColor(12, 10, 38)}, {0.5, QColor(24, 14, 56)}, {1.0, QColor(8, 18, 42)}});
    const struct { double x, y, r; QColor colour; double strength; } clouds[] = {
        {0.15, 0.18, 0.75, QColor(40, 90, 190), 0.8},  {0.85, 0.30, 0.70, QColor(170, 40, 140), 0.75},
        {0.35, 0.62, 0.80, QColor(90, 40, 170), 0.8},  {0.90, 0.85, 0.65, QColor(230, 100, 80), 0.6},
        {0.10, 0.95, 0.60, QColor(20, 140, 160), 0.65},
    };
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    for (const auto& c : clouds) glow(p, QPointF(c.x * w, c.y * h), c.r * h, c.colour, c.strength);

    // The ribbon: a soft diagonal band of warm light that the lights follow.
    auto ribbon = [&](double t) {
        return QPointF(w * (-0.1 + 1.2 * t), h * (0.80 - 0.62 * t + 0.08 * std::sin(t * 5.5)));
    };
    const double aspect = w / h;
    const QImage band = softLayer(size, 4, [&](double u, double v) {
        double best = 1e9;
        for (int i = 0; i <= 60; ++i) {
            const QPointF at = ribbon(i / 60.0);
            const double dx = (u - at.x() / w) * aspect, dy = v - at.y() / h;
            best = std::min(best, dx * dx + dy * dy);
        }
        const double a = std::exp(-best / 0.012) * 0.55;
        return premultiplied(1.0, 0.62 + 0.2 * u, 0.45 + 0.3 * v, a);
    });
    p.drawImage(0, 0, band);

    const QColor palette[] = {QColor(255, 196, 120), QColor(255, 140, 170), QColor(150, 180, 255), QColor(120, 230, 220),
                              QColor(255, 230, 200)};
    Rng rng(404);
    for (int layer = 0; layer < 3; ++layer) {
        // Far lights are large and faint, near ones small and bright.
        const int count = 34 - layer * 6;
        for (int i = 0; i < count; ++i) {
            const double t = rng.uniform();
            const double scatter = h * (0.05 + 0.22 * rng.uniform() * rng.uniform());
            const double angle = rng.uniform(0, 2 * M_PI);
            const QPointF at = ribbon(t) + QPointF(std::cos(angle), std::sin(angle)) * scatter;
            const double radius = h * (layer == 0 ? rng.uniform(0.05, 0.10) : layer == 1 ? rng.uniform(0.025, 0.055)
                                                                                         : rng.uniform(0.010, 0.025));
            const double alpha = (layer == 0 ? 0.10 : layer == 1 ? 0.20 : 0.45) * rng.uniform(0.5, 1.0);
            bokeh(p, at, radius, palette[int(rng.uniform(0, 4.999))], alpha);
        }
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // A gentle vignette keeps the eye in the picture.
    QRadialGradient vignette(QPointF(w / 2, h / 2), std::hypot(w, h) / 2);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 10, 120));
    p.fillRect(QRectF(0, 0, w, h), vignette);
    p.end();
    return finish(canvas);
}

}  // namespace murvo::samples
