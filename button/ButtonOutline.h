#pragma once

// The button window's outline for each shape: a rectangle with its corners
// trimmed per face style, a slanted left, right or both edges, or an oval.

#include "platform/gdi/Gdi.h"

namespace murvo::button {

namespace gdi = platform::gdi;

// The width a slanted button needs: W grown in 5-pixel steps until its width
// less the cut (H + 1, a 45-degree slant over the full height plus one) is
// at least 5.
int slantedWidth(int W, int H);

struct Outline {
    gdi::Rgn window;       // the window region
    gdi::Rgn ellipseClip;  // the face clip of the oval shapes, else null
    int leftCut = 0;       // LeftCutWidth
    int faceRight = 0;     // FaceRight
};

// The outline of a W x H button (already widened); the caller owns both
// regions.
Outline buildOutline(int buttonShape, int buttonStyle, bool enabled, int W, int H);

}  // namespace murvo::button
