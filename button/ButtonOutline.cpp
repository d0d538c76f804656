#include "button/ButtonOutline.h"

#include <vector>

namespace murvo::button {

namespace {

void cut(gdi::Rgn region, gdi::Rgn piece) {
    gdi::combineRgn(region, region, piece, gdi::CombineMode::Diff);
    gdi::deleteObject(piece);
}

void cutPixel(gdi::Rgn region, int x, int y) { cut(region, gdi::createRectRgn(x, y, x + 1, y + 1)); }

void cutTriangle(gdi::Rgn region, gdi::Point a, gdi::Point b, gdi::Point c) {
    const gdi::Point corners[] = {a, b, c};
    cut(region, gdi::createPolygonRgn(corners, gdi::FillMode::Winding));
}

// Rounds the square corners of the given sides so that the frame of the
// face style looks rounded.
void trimCorners(gdi::Rgn region, int style, bool enabled, int W, int H, bool left, bool right) {
    switch (style) {
    case 1:
        if (left) {
            cutPixel(region, 0, 0);
            cutPixel(region, 0, H - 1);
        }
        if (right) {
            cutPixel(region, W - 1, H - 1);
            cutPixel(region, W - 1, 0);
        }
        break;
    case 3:
        // Only while enabled, which is why enabling rebuilds this style's outline.
        if (!enabled) break;
        if (left) cutPixel(region, 0, H - 1);
        if (right) cutPixel(region, W - 1, 0);
        break;
    case 2:
    case 7:
        if (left) {
            cutTriangle(region, {0, 0}, {2, 0}, {0, 2});
            cutTriangle(region, {0, H}, {3, H}, {0, H - 3});
        }
        if (right) {
            cutTriangle(region, {W, 0}, {W - 2, 0}, {W, 2});
            cutTriangle(region, {W, H}, {W - 3, H}, {W, H - 3});
        }
        break;
    default: break;
    }
}

}  // namespace

int slantedWidth(int W, int H) {
    const int d = H + 1;
    int w = W;
    while (w - d < 5) w += 5;
    return w;
}

Outline buildOutline(int shape, int style, bool enabled, int W, int H) {
    Outline o;
    o.faceRight = W;
    switch (shape) {
    case 0:
        o.window = gdi::createRectRgn(0, 0, W + 1, H + 1);
        trimCorners(o.window, style, enabled, W, H, true, true);
        break;
    case 1:
    case 2:
    case 3: {
        const int d = H + 1;
        const bool slantLeft = shape == 1 || shape == 3;
        const bool slantRight = shape == 2 || shape == 3;
        const int x1 = slantLeft ? d : 0;
        const int x3 = slantRight ? W - d + 1 : W + 1;
        const gdi::Point corners[] = {{0, 0}, {x1, H + 1}, {W + 1, H + 1}, {x3, 0}};
        o.window = gdi::createPolygonRgn(corners, gdi::FillMode::Winding);
        if (slantLeft) o.leftCut = d;
        if (slantRight) o.faceRight = W - d;
        trimCorners(o.window, style, enabled, W, H, !slantLeft, !slantRight);
        break;
    }
    case 4:
    case 5:
    case 6:
        o.window = gdi::createEllipticRgn(0, 0, W + 1, H + 1);
        o.ellipseClip = shape == 6 ? gdi::createEllipticRgn(2, 2, W - 1, H - 1) : gdi::createEllipticRgn(1, 1, W, H);
        break;
    default: break;
    }
    if (o.faceRight == 0) o.faceRight = W;
    return o;
}

}  // namespace murvo::button
