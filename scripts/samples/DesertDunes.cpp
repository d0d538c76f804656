#include "scripts/samples/Canvas.h"
#include "scripts/samples/Scenes.h"

#include <algorithm>
#include <cmath>

namespace murvo::samples {
namespace {

// One row of dunes seen from the side. The wind comes from the right: each
// dune rises gently on its right-hand (windward) side to a sharp crest and
// falls steeply on the left into shadow.
struct DuneRow {
    double base, height, spacing;
    QColor lit, shadow, deep;
    std::uint64_t seed;
};

struct Crests {
    std::vector<double> top;    // sky line y for each pixel column
    std::vector<double> slope;  // its slope, dy/dx
};

Crests crests(const DuneRow& row, double w, double h) {
    Rng rng(row.seed);
    struct Peak { double x, height, lee, windward; };
    std::vector<Peak> peaks;
    for (double x = -row.spacing * h * rng.uniform(0.2, 0.8); x < w + row.spacing * h * 2;) {
        const double span = row.spacing * h * rng.uniform(0.7, 1.4);
        peaks.push_back({x, row.height * h * rng.uniform(0.55, 1.0), span * rng.uniform(0.30, 0.42),
                         span * rng.uniform(0.9, 1.3)});
        x += span;
    }
    Crests c;
    c.top.resize(std::size_t(w) + 2);
    c.slope.resize(c.top.size());
    for (std::size_t i = 0; i < c.top.size(); ++i) {
        const double x = double(i);
        double lift = 0;
        for (const Peak& p : peaks) {
            const double d = x - p.x;
            double t = 0;
            if (d < 0 && d > -p.lee) t = std::pow(1.0 + d / p.lee, 1.25);
            else if (d >= 0 && d < p.windward) t = 0.5 + 0.5 * std::cos(d / p.windward * M_PI);
            lift = std::max(lift, p.height * t);
        }
        c.top[i] = row.base * h - lift + 0.012 * h * (fbm1(x / h * 2.0, std::uint32_t(row.seed), 3) - 0.5);
    }
    for (std::size_t i = 1; i + 1 < c.top.size(); ++i) c.slope[i] = (c.top[i + 1] - c.top[i - 1]) / 2;
    return c;
}

struct Rgb {
    double r, g, b;
};

Rgb rgb(const QColor& c) { return {c.redF(), c.greenF(), c.blueF()}; }
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Paints one row over the canvas, down to the line below which the rows in
// front of it (their sky lines in cover) hide it completely.
void paintRow(QImage& canvas, const DuneRow& row, const Crests& c, const std::vector<double>& cover,
              const QColor& hazeColour, double hazeAmount) {
    const int w = canvas.width(), h = canvas.height();
    const double depth = h * 0.22;
    const Rgb lit = rgb(row.lit), shadow = rgb(row.shadow), deep = rgb(row.deep), haze = rgb(hazeColour);
    for (int x = 0; x < w; ++x) {
        const int from = std::max(0, int(std::floor(c.top[x] - 0.5)));
        const int to = std::min(h, int(std::ceil(cover[x] + 1.0)));
        for (int y = from; y < to; ++y) {
            const double below = y + 0.5 - c.top[x];
            if (below <= -0.5) continue;
            // The lee face's edge curves down and to the left from each crest.
            const int probe = std::clamp(int(x + below * 0.3 + below * below / depth * 0.5), 1, w);
            // Lambert light from a low sun on the right; with y downwards a
            // positive slope faces it.
            const double s = c.slope[probe];
            const double light = std::pow(std::max(0.0, (0.86 * s + 0.5) / std::sqrt(1 + s * s)), 0.8);
            const double fall = std::min(1.0, below / depth);
            Rgb colour = mix(mix(shadow, lit, light), deep, fall * 0.6);
            // Fine ripples on the windward sand.
            const double ripple = 0.5 + 0.5 * std::sin((y + 0.4 * x) * 0.25 + 6.0 * noise2(x * 0.01, y * 0.03, 4u));
            colour = mix(colour, shadow, light * ripple * 0.06 * (0.3 + fall));
            // Dust hangs low, so the foot of each row pales behind the row in front.
            colour = mix(colour, haze, std::min(1.0, hazeAmount + 0.28 * smoothstep(0.0, 1.0, fall)));
            const double grain = (noise2(x * 0.9, y * 0.9, 12u) - 0.5) * 0.05;
            const double alpha = std::clamp(below + 0.5, 0.0, 1.0);
            QRgba64& px = reinterpret_cast<QRgba64*>(canvas.scanLine(y))[x];
            auto blend = [alpha, grain](quint16 under, double over) {
                const double v = std::clamp(over + grain, 0.0, 1.0) * 65535.0;
                return quint16(std::lround(under * (1 - alpha) + v * alpha));
            };
            px = qRgba64(blend(px.red(), colour.r), blend(px.green(), colour.g), blend(px.blue(), colour.b), 65535);
        }
    }
}

}  // namespace

// Dunes at the end of the day: a clear sky warming towards a low sun, and
// rows of sharp-crested dunes, lit on their windward side, their steep lee
// faces in shadow, paler with distance.
QImage paintDesertDunes(QSize size) {
    const double w = size.width(), h = size.height();
    QImage canvas = newCanvas(size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor horizon(252, 214, 170);
    fillVertical(p, QRectF(0, 0, w, h),
                 {{0.0, QColor(46, 82, 150)}, {0.30, QColor(110, 146, 196)}, {0.50, QColor(222, 190, 178)},
                  {0.62, horizon}, {1.0, horizon}});
    const QPointF sun(w * 0.78, h * 0.53);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    glow(p, sun, h * 0.9, QColor(255, 170, 100), 0.45);
    glow(p, sun, h * 0.18, QColor(255, 230, 180), 0.9);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 248, 226));
    p.drawEllipse(sun, h * 0.035, h * 0.035);
    p.end();

    const DuneRow rows[] = {
        {0.62, 0.06, 0.50, QColor(240, 184, 136), QColor(206, 140, 124), QColor(226, 164, 130), 2},
        {0.69, 0.09, 0.70, QColor(242, 166, 102), QColor(178, 98, 92), QColor(214, 136, 100), 3},
        {0.80, 0.13, 0.95, QColor(240, 150, 78), QColor(140, 64, 66), QColor(192, 104, 70), 4},
        {1.02, 0.27, 1.70, QColor(236, 136, 62), QColor(100, 40, 50), QColor(160, 76, 52), 7},
    };
    const int count = int(std::size(rows));
    std::vector<Crests> lines;
    for (const DuneRow& row : rows) lines.push_back(crests(row, w, h));
    // What the rows in front of each row hide of it.
    std::vector<std::vector<double>> covers(count, std::vector<double>(std::size_t(w) + 2, h));
    for (int i = count - 2; i >= 0; --i)
        for (std::size_t x = 0; x < covers[i].size(); ++x)
            covers[i][x] = std::min(covers[i + 1][x], lines[i + 1].top[x]);
    for (int i = 0; i < count; ++i) paintRow(canvas, rows[i], lines[i], covers[i], horizon, 0.35 - 0.11 * i);
    return finish(canvas);
}

}  // namespace murvo::samples
