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
void paintSilhouette(gdi::Dc surface, int x, int y, const Scratch& silhouette, QSize size, Color colour) {
    const gdi::Brush brush = gdi::createSolidBrush(colour);
    const gdi::Brush previous = gdi::selectObject(surface, brush);
    gdi::bitBlt(surface, x, y, size.width(), size.height(), silhouette.dc, 0, 0, gdi::rop::PSDPxax);
    gdi::selectObject(surface, previous);
    gdi::deleteObject(brush);
}

}  // namespace

void drawTransparentBitmap(gdi::Dc target, Rect targetRect, gdi::Bitmap bitmap, Rect sourceRect, int w, int h,
                           const gdi::SystemColors& system) {
    int sx = 0, sy = 0, sw = w, sh = h;
    if (sourceRect.right != 0 || sourceRect.bottom != 0) {
        sx = sourceRect.left;
        sy = sourceRect.top;
        sw = sourceRect.width();
        sh = sourceRect.height();
    }
    int tw = w, th = h;
    if (targetRect.right != 0 || targetRect.bottom != 0) {
        tw = targetRect.width();
        th = targetRect.height();
    }
    if (sw < 1 || sh < 1 || tw < 1 || th < 1) return;
    int dw = w, dh = h;
    if (tw < w || th < h) {
        const float f = std::min(float(tw) / float(w), float(th) / float(h));
        dw = int(roundHalfEven(f * w));
        dh = int(roundHalfEven(f * h));
    }

    const Scratch source(target, bitmap, false);
    const Color key = translateColour(gdi::getPixel(source.dc, 0, 0), system);

    const Scratch work(target, gdi::createCompatibleBitmap(target, tw, th));
    gdi::bitBlt(work.dc, 0, 0, tw, th, target, targetRect.left, targetRect.top, gdi::rop::SrcCopy);

    // One bit per pixel: 1 where the source has the key colour.
    const Scratch mask(gdi::Dc{}, gdi::createBitmap(sw, sh, true));
    gdi::setBkColor(source.dc, key);
    gdi::bitBlt(mask.dc, 0, 0, sw, sh, source.dc, sx, sy, gdi::rop::SrcCopy);
    // The source with its key-coloured pixels black.
    const Scratch blackened(target, gdi::createBitmap(sw, sh, false));
    gdi::bitBlt(blackened.dc, 0, 0, sw, sh, source.dc, sx, sy, gdi::rop::SrcCopy);
    gdi::bitBlt(blackened.dc, 0, 0, sw, sh, mask.dc, 0, 0, gdi::rop::DSna);

    gdi::stretchBlt(work.dc, 0, 0, dw, dh, mask.dc, 0, 0, sw, sh, gdi::rop::SrcAnd);
    gdi::stretchBlt(work.dc, 0, 0, dw, dh, blackened.dc, 0, 0, sw, sh, gdi::rop::SrcPaint);
    gdi::bitBlt(target, targetRect.left, targetRect.top, tw, th, work.dc, 0, 0, gdi::rop::SrcCopy);
}

void drawPicture(const PictureOnFace& p, Rect rect, int fw, int fl, const gdi::SystemColors& system) {
    if (p.pictureWidth + p.pictureHeight == 0 || p.picture.isNone()) return;
    const int s = rect.left != p.pictureRect.left ? 1 : 0;

    int iw = p.picturePixels, ih = p.picturePixels;
    if (p.picturePixels <= 32) {
        rect.right = rect.left + iw;
        rect.bottom = rect.top + ih;
    } else if (p.picturePixels == 40) {
        rect = {s, s, p.width, p.height};
        iw = p.width - s;
        ih = p.height - s;
    } else {
        const float f = std::min(float(fw - 12) / float(p.pictureWidth), float(p.height - 12) / float(p.pictureHeight));
        iw = int(roundHalfEven(f * p.pictureWidth));
        ih = int(roundHalfEven(f * p.pictureHeight));
        const int left = (fw - iw) / 2 + fl + s;
        const int top = int(roundHalfEven(p.height - ih)) / 2 + s;
        rect = {left, top, left + iw, top + ih};
    }

    const bool icon = p.picture.kind() != gdi::Picture::Kind::Bitmap;
    const gdi::Bitmap bitmapCopy = icon ? gdi::Bitmap{} : gdi::copyBitmap(p.picture.bitmap(), iw, ih);
    const gdi::Icon iconCopy = icon ? gdi::copyIcon(p.picture.icon(), iw, ih) : gdi::Icon{};
    if (!bitmapCopy && !iconCopy) return;

    // A disabled picture is first drawn black on white into a one-bit
    // surface of its own, whose silhouette is then embossed onto the face.
    std::optional<Scratch> silhouette;
    gdi::Dc target = p.surface;
    Rect at = rect;
    if (!p.enabled) {
        silhouette.emplace(gdi::Dc{}, gdi::createBitmap(iw + 1, ih + 1, true));
        gdi::patBlt(silhouette->dc, 0, 0, iw + 1, ih + 1, gdi::rop::Whiteness);
        target = silhouette->dc;
        at = {0, 0, iw, ih};
    }

    if (icon) gdi::drawIcon(target, at.left, at.top, iconCopy, 0, 0);
    else drawTransparentBitmap(target, at, bitmapCopy, {}, iw, ih, system);

    if (silhouette) {
        // White background and black text, so that the one-bit silhouette
        // maps to exactly white and black whatever the caption left selected.
        const Color oldBk = gdi::setBkColor(p.surface, 0xFFFFFF);
        const Color oldText = gdi::setTextColor(p.surface, 0);
        const QSize size(iw + 1, ih + 1);
        paintSilhouette(p.surface, rect.left - 1, rect.top - 1, *silhouette, size, shifted(0xC0C0C0, 36));
        paintSilhouette(p.surface, rect.left, rect.top, *silhouette, size, shifted(0xC0C0C0, -36));
        gdi::setBkColor(p.surface, oldBk);
        gdi::setTextColor(p.surface, oldText);
    }
    gdi::deleteObject(bitmapCopy);
    gdi::deleteObject(iconCopy);
}

}  // namespace murvo::button
