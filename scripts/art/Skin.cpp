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

QImage paintSkin(int scale) {
    // At a larger scale the bands and the outline keep their 1x pixels as
    // blocks (the frame's pixel rules); only the glyphs gain detail.
    QImage skin(kSkinWidth * scale, kSkinHeight * scale, QImage::Format_ARGB32);
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x) skin.setPixel(x, y, skinPixel(x / scale, y / scale));

    // The glyphs are painted onto the opaque title bar, so their soft edges
    // stay opaque.
    QPainter p(&skin);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor mark(255, 255, 255);
    p.translate(kMinimiseBox.topLeft());
    paintGlyphMark(p, Glyph::Minimise, mark);
    p.resetTransform();
    p.scale(scale, scale);
    p.translate(kCloseBox.topLeft());
    paintGlyphMark(p, Glyph::Close, mark);
    return skin;
}

}  // namespace murvo::art
