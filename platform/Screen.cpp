#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace murvo::platform {

long long roundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; say so explicitly instead of relying on it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<long long>(rounded);
}

namespace {

QScreen* primary() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                         : nullptr;
}

double logicalDpiX() {
    const QScreen* s = primary();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double logicalDpiY() {
    const QScreen* s = primary();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

QSize logicalPixels() {
    const QScreen* s = primary();
    return s ? s->geometry().size() : QSize(1024, 768);
}

}  // namespace

double QtScreen::widthTwips() const { return logicalPixels().width() * twipsPerPixelX(); }
double QtScreen::heightTwips() const { return logicalPixels().height() * twipsPerPixelY(); }
double QtScreen::twipsPerPixelX() const { return 1440.0 / logicalDpiX(); }
double QtScreen::twipsPerPixelY() const { return 1440.0 / logicalDpiY(); }

double QtScreen::devicePixelRatio() const {
    const QScreen* s = primary();
    return s ? s->devicePixelRatio() : 1.0;
}

QSize QtScreen::physicalPixels() const {
    const QScreen* s = primary();
    if (!s) return QSize(1024, 768);
    const qreal ratio = s->devicePixelRatio();
    return QSize(int(roundHalfEven(s->geometry().width() * ratio)), int(roundHalfEven(s->geometry().height() * ratio)));
}

void orderMonitors(std::vector<Monitor>& monitors) {
    std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        if (a.primary != b.primary) return a.primary;
        if (a.pixels.left() != b.pixels.left()) return a.pixels.left() < b.pixels.left();
        return a.pixels.top() < b.pixels.top();
    });
}

std::vector<Monitor> QtScreen::monitors() const {
    std::vector<Monitor> all;
    if (!primary()) return {Monitor{QString(), QRect(QPoint(0, 0), physicalPixels()), true}};
    const QScreen* main = primary();
    for (const QScreen* s : QGuiApplication::screens()) {
        // Qt keeps a screen's top-left corner in device pixels and scales only
        // its size, so the corner is already the monitor's physical place.
        const QRect logical = s->geometry();
        const qreal ratio = s->devicePixelRatio();
        const QSize size(int(roundHalfEven(logical.width() * ratio)), int(roundHalfEven(logical.height() * ratio)));
        if (size.isEmpty()) continue;
        all.push_back({s->name(), QRect(logical.topLeft(), size), s == main});
    }
    if (all.empty()) return {Monitor{QString(), QRect(QPoint(0, 0), physicalPixels()), true}};
    orderMonitors(all);
    return all;
}

}  // namespace murvo::platform
