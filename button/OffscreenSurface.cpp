/*
 * Holds the memory context on which a face is drawn before one copy puts it on the window.
 * prepare() comes first: it makes the context once and a bitmap whenever none is held, so a change
 * of size is dropBitmap() followed by prepare(). A GDI object must not be deleted while it is
 * selected, so a replacement is selected before the old object is deleted, and release() selects
 * the initial objects back before the context goes.
 */
#include "button/OffscreenSurface.h"

namespace murvo::button {

bool OffscreenSurface::prepare(gdi::Dc window, int width, int height) {
    bool created = false;
    if (!dc_) {
        dc_ = gdi::createCompatibleDc(window);
        if (!dc_) return false;
        gdi::setBkMode(dc_, gdi::BkMode::Transparent);
        brush_ = gdi::createSolidBrush(0);
        initialBrush_ = gdi::selectObject(dc_, brush_);
        pen_ = gdi::createPen(gdi::PenStyle::Solid, 1, 0);
        initialPen_ = gdi::selectObject(dc_, pen_);
        created = true;
    }
    if (!bitmap_) {
        bitmap_ = gdi::createCompatibleBitmap(window, width, height);
        if (bitmap_) {
            const gdi::Bitmap previous = gdi::selectObject(dc_, bitmap_);
            // Recorded once per context: a bitmap made after dropBitmap() displaces the same
            // initial one again.
            if (!initialBitmap_) initialBitmap_ = previous;
        }
    }
    return created;
}

void OffscreenSurface::dropBitmap() {
    if (!bitmap_) return;
    gdi::selectObject(dc_, initialBitmap_);
    gdi::deleteObject(bitmap_);
    bitmap_ = {};
}

void OffscreenSurface::present(gdi::Dc window, int width, int height) {
    gdi::bitBlt(window, 0, 0, width, height, dc_, 0, 0, gdi::rop::SrcCopy);
}

void OffscreenSurface::selectFont(const gdi::LogFont& description) {
    if (!dc_) return;
    const gdi::Font font = gdi::createFont(description);
    if (!font) return;
    const gdi::Font previous = gdi::selectObject(dc_, font);
    // Only the first call displaces the context's own font; from the second on, previous is the
    // font made by the call before and can be deleted.
    if (!initialFont_) initialFont_ = previous;
    else gdi::deleteObject(previous);
    font_ = font;
}

void OffscreenSurface::replacePen(gdi::Pen pen) {
    gdi::selectObject(dc_, pen);
    gdi::deleteObject(pen_);
    pen_ = pen;
}

void OffscreenSurface::replaceBrush(gdi::Brush brush) {
    gdi::selectObject(dc_, brush);
    gdi::deleteObject(brush_);
    brush_ = brush;
}

void OffscreenSurface::setDrawingTool(bool apply, gdi::Dc context, Tool kind, gdi::Colour colour, bool withPen,
                                      int width, gdi::PenStyle style) {
    if (!dc_) return;
    if (!apply) {
        gdi::selectObject(dc_, initialBrush_);
        gdi::selectObject(dc_, initialPen_);
        gdi::deleteObject(brush_);
        gdi::deleteObject(pen_);
        brush_ = {};
        pen_ = {};
        return;
    }
    switch (kind) {
    case Tool::Brush:
        replaceBrush(gdi::createSolidBrush(colour));
        // Without withPen the pen selected earlier stays and outlines the next shape.
        if (withPen) replacePen(gdi::createPen(style, width, colour));
        break;
    case Tool::Pen: replacePen(gdi::createPen(style, width, colour)); break;
    // The one tool that acts on context; brushes and pens go into dc_ whatever context is passed.
    case Tool::TextColour: gdi::setTextColour(context, colour); break;
    }
}

void OffscreenSurface::drawRectangle(gdi::Colour colour, int left, int top, int right, int bottom) {
    setDrawingTool(true, dc_, Tool::Brush, colour, true);
    gdi::rectangle(dc_, left, top, right, bottom);
}

void OffscreenSurface::release() {
    if (!dc_) return;
    setDrawingTool(false, dc_, Tool::Brush, 0);
    if (initialFont_) gdi::selectObject(dc_, initialFont_);
    gdi::deleteObject(font_);
    // Needs both dc_ and initialBitmap_, so it runs before the context is deleted and the handles
    // are cleared.
    dropBitmap();
    gdi::deleteDc(dc_);
    dc_ = {};
    font_ = initialFont_ = {};
    initialBitmap_ = {};
    initialPen_ = {};
    initialBrush_ = {};
}

}  // namespace murvo::button
