#pragma once

// The button's offscreen surface: a memory context compatible with its
// window, with a bitmap of the button's size, the current pen, brush and
// font, and the objects the context came with, kept to be selected back
// before the button's own objects are deleted.

#include "platform/gdi/Gdi.h"

namespace murvo::button {

namespace gdi = platform::gdi;

class OffscreenSurface {
public:
    OffscreenSurface() = default;
    ~OffscreenSurface() { release(); }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    bool exists() const { return bool(dc_); }
    gdi::Dc dc() const { return dc_; }
    bool hasBitmap() const { return bool(bitmap_); }

    // Creates the context at the first call (transparent text background, a
    // solid black brush and a 1-pixel solid black pen), then a width x height
    // bitmap when the surface has none. Returns true when the context was
    // created by this call, so that the caller selects the font into it.
    bool prepare(gdi::Dc window, int width, int height);
    // Selects the initial bitmap back and deletes the surface's own.
    void dropBitmap();
    // Copies the bitmap, width x height from (0, 0), onto window at (0, 0).
    void present(gdi::Dc window, int width, int height);
    // Creates a font and selects it; the font it replaces is deleted (the
    // context's initial one is kept). Nothing without a context.
    void selectFont(const gdi::LogFont& description);

    enum class Tool { Brush = 0, Pen = 1, TextColour = 2 };
    // apply: Brush creates a solid brush of colour and selects it (with
    // withPen also a pen as Pen does); Pen creates a pen of style, width and
    // colour and selects it; TextColour sets context's text colour to colour
    // (RGB). Replaced brushes and pens are deleted. Not apply: the
    // initial brush and pen are selected back and the button's deleted.
    void setDrawingTool(bool apply, gdi::Dc context, Tool kind, gdi::Colour colour, bool withPen = false, int width = 1,
                        gdi::PenStyle style = gdi::PenStyle::Solid);
    // A rectangle outlined and filled in colour.
    void drawRectangle(gdi::Colour colour, int left, int top, int right, int bottom);

    // Puts every initial object back, deletes the button's objects and the
    // context.
    void release();

private:
    void replacePen(gdi::Pen pen);
    void replaceBrush(gdi::Brush brush);

    gdi::Dc dc_;
    gdi::Bitmap bitmap_, initialBitmap_;
    gdi::Pen pen_, initialPen_;
    gdi::Brush brush_, initialBrush_;
    gdi::Font font_, initialFont_;
};

}  // namespace murvo::button
