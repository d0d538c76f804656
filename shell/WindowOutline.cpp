/*
 * Builds the outline as one region by OR-ing pieces into it: two overlapping rectangles form a
 * cross that leaves the corners out, then an ellipse at each corner rounds it off. Each piece is
 * released once merged.
 */
#include "WindowOutline.h"

namespace murvo::shell {

namespace gdi = platform::gdi;

namespace {

// Adds part to whole and releases part.
void add(gdi::Rgn whole, gdi::Rgn part) {
    gdi::combineRgn(whole, whole, part, gdi::CombineMode::Or);
    gdi::deleteObject(part);
}

}  // namespace

gdi::Rgn windowOutline(int w, int h) {
    const gdi::Rgn outline = gdi::createRectRgn(0, 5, w, h - 5);
    add(outline, gdi::createRectRgn(5, 0, w - 5, h));
    add(outline, gdi::createEllipticRgn(-2, 0, 15, 35));
    add(outline, gdi::createEllipticRgn(w - 15, 0, w + 2, 20));
    add(outline, gdi::createEllipticRgn(-1, h - 20, 10, h));
    add(outline, gdi::createEllipticRgn(w - 20, h - 40, w + 3, h + 4));
    return outline;
}

}  // namespace murvo::shell
