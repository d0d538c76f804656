/*
 * Draws a button's picture onto the offscreen surface. drawPicture() settles size and place from
 * picturePixels, makes a copy scaled to that size and draws it, bitmaps through
 * drawTransparentBitmap() and icons through drawIcon(). An enabled picture goes straight to the
 * surface; a disabled one goes into a one-bit silhouette, which is then stamped onto the surface
 * twice in different greys. Scratch objects release the temporary contexts, while the scaled
 * copies are deleted by hand at the end.
 */
#include "button/ButtonPicture.h"

#include "button/ButtonColours.h"
#include "platform/Screen.h"

#include <algorithm>
#include <optional>

namespace murvo::button {

using platform::roundHalfEven;

namespace {

// A memory context with a bitmap selected, released together; the bitmap is
// deleted too unless it is borrowed.
struct Scratch {
    gdi::Dc dc;
    gdi::Bitmap bitmap, initial;
    bool owned;
    Scratch(gdi::Dc like, gdi::Bitmap b, bool own = true) : dc(gdi::createCompatibleDc(like)), bitmap(b), owned(own) {
        initial = gdi::selectObject(dc, bitmap);
    }
    ~Scratch() {
        // GDI does not delete a bitmap that is selected into a context, so the initial one goes
        // back in first.
        gdi::selectObject(dc, initial);
        if (owned) gdi::deleteObject(bitmap);
        gdi::deleteDc(dc);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

// The picture's shape painted with a brush of colour where the one-bit
// silhouette is black (raster operation 0xB8074A keeps the destination where
// it is white).
void paintSilhouette(gdi::Dc surface, int x, int y, const Scratch& silhouette, QSize size, Colour colour) {
    const gdi::Brush brush = gdi::createSolidBrush(colour);
    const gdi::Brush previous = gdi::selectObject(surface, brush);
    // The operation computes P ^ (S & (D ^ P)): a white S leaves D, a black S gives the brush P.
    // This relies on surface having a white background and black text colour, which the caller
    // sets.
    gdi::bitBlt(surface, x, y, size.width(), size.height(), silhouette.dc, 0, 0, gdi::rop::PSDPxax);
    gdi::selectObject(surface, previous);
    gdi::deleteObject(brush);
}

}  // namespace

void drawTransparentBitmap(gdi::Dc target, Rect targetRect, gdi::Bitmap bitmap, Rect sourceRect, int width,
                           int height, const gdi::SystemColours& system) {
    int sourceX = 0, sourceY = 0, sourceWidth = width, sourceHeight = height;
    if (sourceRect.right != 0 || sourceRect.bottom != 0) {
        sourceX = sourceRect.left;
        sourceY = sourceRect.top;
        sourceWidth = sourceRect.width();
        sourceHeight = sourceRect.height();
    }
    int targetWidth = width, targetHeight = height;
    if (targetRect.right != 0 || targetRect.bottom != 0) {
        targetWidth = targetRect.width();
        targetHeight = targetRect.height();
    }
    if (sourceWidth < 1 || sourceHeight < 1 || targetWidth < 1 || targetHeight < 1) return;
    int drawnWidth = width, drawnHeight = height;
    if (targetWidth < width || targetHeight < height) {
        // The scale comes from width and height, not from sourceRect. A 32 x 32 picture on a 16 x
        // 24 target gets min(0.5, 0.75) = 0.5 and is drawn 16 x 16 at the top left, not centred.
        const float scale = std::min(float(targetWidth) / float(width), float(targetHeight) / float(height));
        drawnWidth = int(roundHalfEven(scale * width));
        drawnHeight = int(roundHalfEven(scale * height));
    }

    const Scratch source(target, bitmap, false);
    // The key is the corner pixel of the whole bitmap, even when sourceRect starts elsewhere.
    const Colour key = translateColour(gdi::getPixel(source.dc, 0, 0), system);

    const Scratch work(target, gdi::createCompatibleBitmap(target, targetWidth, targetHeight));
    // Work starts as a copy of the target, so what lies behind transparent pixels is kept, and the
    // target itself is written just once, at the end.
    gdi::bitBlt(work.dc, 0, 0, targetWidth, targetHeight, target, targetRect.left, targetRect.top, gdi::rop::SrcCopy);

    // One bit per pixel: 1 where the source has the key colour.
    const Scratch mask(gdi::Dc{}, gdi::createBitmap(sourceWidth, sourceHeight, true));
    // A blit from colour to one bit turns pixels of the source context's background colour into 1
    // and the rest into 0, so the key has to be set before it.
    gdi::setBkColour(source.dc, key);
    gdi::bitBlt(mask.dc, 0, 0, sourceWidth, sourceHeight, source.dc, sourceX, sourceY, gdi::rop::SrcCopy);
    // The source with its key-coloured pixels black.
    const Scratch blackened(target, gdi::createBitmap(sourceWidth, sourceHeight, false));
    gdi::bitBlt(blackened.dc, 0, 0, sourceWidth, sourceHeight, source.dc, sourceX, sourceY, gdi::rop::SrcCopy);
    // DSna computes D & ~S, which clears the pixels where the mask is 1. The mask expands to black
    // and white through the default text and background colours of a new context.
    gdi::bitBlt(blackened.dc, 0, 0, sourceWidth, sourceHeight, mask.dc, 0, 0, gdi::rop::DSna);

    // The AND makes room for the picture and the OR below fills it in. A key pixel gives D & white
    // = D, then D | black = D; any other gives D & black = 0, then 0 | S = S. Without the
    // blackened source, the key colour would be mixed into the background.
    gdi::stretchBlt(work.dc, 0, 0, drawnWidth, drawnHeight, mask.dc, 0, 0, sourceWidth, sourceHeight, gdi::rop::SrcAnd);
    gdi::stretchBlt(work.dc, 0, 0, drawnWidth, drawnHeight, blackened.dc, 0, 0, sourceWidth, sourceHeight,
                    gdi::rop::SrcPaint);
    gdi::bitBlt(target, targetRect.left, targetRect.top, targetWidth, targetHeight, work.dc, 0, 0, gdi::rop::SrcCopy);
}

void drawPicture(const PictureOnFace& p, Rect rect, int faceWidth, int faceLeft, const gdi::SystemColours& system) {
    if (p.pictureWidth + p.pictureHeight == 0 || p.picture.isNone()) return;
    // 1 when drawn one pixel right and down for the pressed look.
    const int pressed = rect.left != p.pictureRect.left ? 1 : 0;

    int drawWidth = p.picturePixels, drawHeight = p.picturePixels;
    if (p.picturePixels <= 32) {
        // The small sizes are squares at the layout's position; a picture that is not square is
        // stretched to fit.
        rect.right = rect.left + drawWidth;
        rect.bottom = rect.top + drawHeight;
    } else if (p.picturePixels == 40) {
        // Fills the whole button from its top left, whatever the face width or the picture's
        // proportions; pressed costs one column and one row.
        rect = {pressed, pressed, p.width, p.height};
        drawWidth = p.width - pressed;
        drawHeight = p.height - pressed;
    } else {
        // Fits the picture with 6 pixels free on each side, proportions kept, enlarging it if need
        // be. A 64 x 32 picture on a face 100 wide and 40 high gets min(88 / 64, 28 / 32) = 0.875,
        // so it is drawn 56 x 28 at left 22 and top 6.
        const float scale =
            std::min(float(faceWidth - 12) / float(p.pictureWidth), float(p.height - 12) / float(p.pictureHeight));
        drawWidth = int(roundHalfEven(scale * p.pictureWidth));
        drawHeight = int(roundHalfEven(scale * p.pictureHeight));
        const int left = (faceWidth - drawWidth) / 2 + faceLeft + pressed;
        const int top = int(roundHalfEven(p.height - drawHeight)) / 2 + pressed;
        rect = {left, top, left + drawWidth, top + drawHeight};
    }

    const bool icon = p.picture.kind() != gdi::Picture::Kind::Bitmap;
    // At most one of the two copies is made, and it belongs to this function. It already has the
    // final size, so drawTransparentBitmap() does not scale again.
    const gdi::Bitmap bitmapCopy = icon ? gdi::Bitmap{} : gdi::copyBitmap(p.picture.bitmap(), drawWidth, drawHeight);
    const gdi::Icon iconCopy = icon ? gdi::copyIcon(p.picture.icon(), drawWidth, drawHeight) : gdi::Icon{};
    if (!bitmapCopy && !iconCopy) return;

    // A disabled picture is first drawn black on white into a one-bit
    // surface of its own, whose silhouette is then embossed onto the face.
    std::optional<Scratch> silhouette;
    gdi::Dc target = p.surface;
    Rect at = rect;
    if (!p.enabled) {
        silhouette.emplace(gdi::Dc{}, gdi::createBitmap(drawWidth + 1, drawHeight + 1, true));
        // Starts all white, so that whatever the picture leaves untouched counts as background.
        gdi::patBlt(silhouette->dc, 0, 0, drawWidth + 1, drawHeight + 1, gdi::rop::Whiteness);
        target = silhouette->dc;
        // The silhouette has its own origin; rect still holds the place on the face for the
        // stamping below.
        at = {0, 0, drawWidth, drawHeight};
    }

    if (icon) gdi::drawIcon(target, at.left, at.top, iconCopy, 0, 0);
    else drawTransparentBitmap(target, at, bitmapCopy, {}, drawWidth, drawHeight, system);

    if (silhouette) {
        // White background and black text, so that the one-bit silhouette
        // maps to exactly white and black whatever the caption left selected.
        const Colour oldBk = gdi::setBkColour(p.surface, 0xFFFFFF);
        const Colour oldText = gdi::setTextColour(p.surface, 0);
        const QSize size(drawWidth + 1, drawHeight + 1);
        // The light copy goes first, one pixel up and left, and the dark one over it, so the light
        // grey remains as a rim. Red is 192 + 36 = 228 for the light and 156 for the dark copy.
        paintSilhouette(p.surface, rect.left - 1, rect.top - 1, *silhouette, size, shifted(0xC0C0C0, 36));
        paintSilhouette(p.surface, rect.left, rect.top, *silhouette, size, shifted(0xC0C0C0, -36));
        gdi::setBkColour(p.surface, oldBk);
        gdi::setTextColour(p.surface, oldText);
    }
    gdi::deleteObject(bitmapCopy);
    gdi::deleteObject(iconCopy);
}

}  // namespace murvo::button
