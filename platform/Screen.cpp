#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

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

}  // namespace murvo::platform
