#pragma once

// Drawing the button's picture on its face: one of five sizes, bitmaps with
// their top-left pixel's colour transparent, icons through their own mask,
// and the embossed grey look of a disabled button.

#include "button/CaptionLayout.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/SystemColours.h"

namespace murvo::button {

namespace gdi = platform::gdi;

struct PictureOnFace {
    gdi::Dc surface;           // the offscreen surface
    int width = 0, height = 0;          // the button's size
    bool enabled = true;
    gdi::Picture picture;
    int pictureWidth = 0, pictureHeight = 0;  // 0 x 0 when there is none
    int picturePixels = 16;    // 16, 24, 32, 40 (fill) or 48 (fit)
    Rect pictureRect;          // from the layout
};

// Draws the picture into p.surface at rect (the layout's picture rectangle,
// or that moved one pixel right and down for the pressed look), on a face
// faceWidth wide from faceLeft. Draws nothing when the scaled copy of the
// picture cannot be made.
void drawPicture(const PictureOnFace& p, Rect rect, int faceWidth, int faceLeft, const gdi::SystemColours& system);

// Copies bitmap onto target at the top-left of targetRect with the colour of
// its top-left pixel transparent. The source is sourceRect of the bitmap, or
// width x height from (0, 0) when sourceRect's right and bottom are 0; the
// target size is targetRect's, or width x height when its right and bottom
// are 0. A smaller target shrinks the picture, aspect kept; it is never
// enlarged.
void drawTransparentBitmap(gdi::Dc target, Rect targetRect, gdi::Bitmap bitmap, Rect sourceRect, int width,
                           int height, const gdi::SystemColours& system);

}  // namespace murvo::button
