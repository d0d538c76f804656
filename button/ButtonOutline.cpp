/*
 * Builds the region that gives the button window its shape, from a rectangle, polygon or ellipse
 * whose square corners are then trimmed to suit the face style. W should already have passed
 * through slantedWidth() for slanted shapes, since buildOutline() does not widen it. Regions made
 * for trimming are deleted on the way; those in the Outline are left to the caller.
 */
#include "button/ButtonOutline.h"

#include "button/ButtonValues.h"

#include <vector>

namespace murvo::button {

namespace {

// Takes ownership of piece, so callers can pass a region they have just created and forget it.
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
    case StyleFramed3D:
        if (left) {
            cutPixel(region, 0, 0);
            cutPixel(region, 0, H - 1);
        }
        if (right) {
            cutPixel(region, W - 1, H - 1);
            cutPixel(region, W - 1, 0);
        }
        break;
    case StyleEtched:
        // Only while enabled, which is why enabling rebuilds this style's outline.
        if (!enabled) break;
        if (left) cutPixel(region, 0, H - 1);
        if (right) cutPixel(region, W - 1, 0);
        break;
    case StyleRounded:
    case StyleSoft:
        if (left) {
            cutTriangle(region, {0, 0}, {2, 0}, {0, 2});
            // The bottom corners are measured from H, one past the last row, and lose a triangle
            // of 3 pixels where the top ones lose 2.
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
    const int cut = H + 1;
    // For W = 20 and H = 20 the cut is 21; 20 and 25 leave less than 5, so the result is 30.
    int width = W;
    while (width - cut < 5) width += 5;
    return width;
}

Outline buildOutline(int shape, int style, bool enabled, int W, int H) {
    Outline outline;
    outline.faceRight = W;
    switch (shape) {
    case ShapeRectangle:
        // A region leaves out its right and bottom edges, so W + 1 and H + 1 cover the whole
        // button with a pixel to spare.
        outline.window = gdi::createRectRgn(0, 0, W + 1, H + 1);
        trimCorners(outline.window, style, enabled, W, H, true, true);
        break;
    case ShapeLeftSlant:
    case ShapeRightSlant:
    case ShapeParallelogram: {
        const int cut = H + 1;
        const bool slantLeft = shape == ShapeLeftSlant || shape == ShapeParallelogram;
        const bool slantRight = shape == ShapeRightSlant || shape == ShapeParallelogram;
        const int bottomLeft = slantLeft ? cut : 0;
        const int topRight = slantRight ? W - cut + 1 : W + 1;
        // Clockwise or not makes no difference to the fill. A parallelogram with W = 60 and H = 20
        // has a cut of 21 and the corners (0, 0), (21, 21), (61, 21) and (40, 0), so both sides
        // lean the same way.
        const gdi::Point corners[] = {{0, 0}, {bottomLeft, H + 1}, {W + 1, H + 1}, {topRight, 0}};
        outline.window = gdi::createPolygonRgn(corners, gdi::FillMode::Winding);
        if (slantLeft) outline.leftCut = cut;
        if (slantRight) outline.faceRight = W - cut;
        // Trims the upright sides alone; a slanted side has no square corners.
        trimCorners(outline.window, style, enabled, W, H, !slantLeft, !slantRight);
        break;
    }
    case ShapeOval:
    case ShapeOvalFlatPressed:
    case ShapeOvalOutlined:
        outline.window = gdi::createEllipticRgn(0, 0, W + 1, H + 1);
        // The outlined oval keeps its face clip one pixel further in than the other two.
        outline.ellipseClip = shape == ShapeOvalOutlined ? gdi::createEllipticRgn(2, 2, W - 1, H - 1)
                                                         : gdi::createEllipticRgn(1, 1, W, H);
        break;
    default: break;
    }
    // W - cut is 0 when W equals H + 1, which a width from slantedWidth() rules out; the full
    // width then stands in.
    if (outline.faceRight == 0) outline.faceRight = W;
    return outline;
}

}  // namespace murvo::button
