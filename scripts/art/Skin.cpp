#include "scripts/art/Art.h"
#include "scripts/art/Frame.h"

#include <algorithm>

namespace murvo::art {
namespace {

bool inside(int x, int y) { return insideOutline(x, y, kSkinWidth, kSkinHeight); }

// Inside, but next to the outside: the one-pixel outline follows the rounded
// corners because it is found from the outline itself.
bool onEdge(int x, int y) {
    return inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
}

QRgb skinPixel(int x, int y) {
    if (!inside(x, y)) return qRgba(0, 0, 0, 0);
    if (onEdge(x, y)) return edgeColour(y).rgb();
    if (y < kTitleHeight) return titleColour(y).rgb();
    if (y >= kStripTop) return stripColour(y - kStripTop).rgb();
    const int fromEdge = std::min(x, kSkinWidth - 1 - x);
    if (fromEdge < kBorderWidth) return borderColour(fromEdge).rgb();
    const QColor shadow = shadowColour(y - kTitleHeight);
    return shadow.isValid() ? shadow.rgb() : qRgba(0, 0, 0, 0);
}

}  // namespace

QImage paintSkin() {
    QImage skin(kSkinWidth, kSkinHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x) skin.setPixel(x, y, skinPixel(x, y));

    // The glyphs are painted onto the opaque title bar, so their soft edges
    // stay opaque.
    QPainter p(&skin);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor mark(255, 255, 255);
    p.translate(kMinimiseBox.topLeft());
    paintGlyphMark(p, Glyph::Minimise, mark);
    p.resetTransform();
    p.translate(kCloseBox.topLeft());
    paintGlyphMark(p, Glyph::Close, mark);
    return skin;
}

}  // namespace murvo::art
