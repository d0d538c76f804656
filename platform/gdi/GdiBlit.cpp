/*
 * Combines source, pattern and destination pixels in a context's bitmap or window surface, and
 * alpha-blends icons onto it. The three block transfers share one routine, which resolves both
 * handles, takes the raster operation's index byte from the code, clips in logical coordinates and
 * then walks physical pixels. Each physical pixel is mapped back to a fractional logical offset,
 * so surfaces of different pixel ratios can be mixed. Icons take the same path from clip to
 * physical pixels, but mix by alpha instead of a raster operation.
 */
#include "platform/gdi/GdiObjects.h"

namespace murvo::platform::gdi {

using namespace detail;

namespace {

// The ROP3 index byte gives the result for each combination of one bit of
// pattern, source and destination: bit number (P << 2 | S << 1 | D).
QRgb applyRop(std::uint8_t index, QRgb p, QRgb s, QRgb d) {
    // Works on all bits of the pixel at once. Index 0xCC has bits 2, 3, 6 and 7 set, exactly the
    // combinations with S = 1, so the terms add up to s.
    QRgb result = 0;
    for (int minterm = 0; minterm < 8; ++minterm) {
        if (!(index & (1 << minterm))) continue;
        result |= ((minterm & 4) ? p : ~p) & ((minterm & 2) ? s : ~s) & ((minterm & 1) ? d : ~d);
    }
    // The inverted terms also disturb the top byte, so it is forced back to opaque.
    return 0xFF000000 | (result & 0x00FFFFFF);
}

// Where physical pixel p of a surface at ratio scale lies, in logical pixels
// from start: the logical pixel's offset plus the place of p's centre within
// its block (one half at ratio 1).
double blockOffset(int p, int start, qreal scale) {
    if (scale == 1) return p - start + 0.5;
    // Only an estimate: the two loops move v until physical(v) <= p < physical(v + 1), which also
    // makes count at least 1 for the division below. At ratio 2, with logical pixel 2 covering
    // physical 4 and 5, p = 5 gives 2 + 1.5 / 2 = 2.75 from start 0.
    int v = int(std::floor((p + 0.5) / scale));
    while (v > 0 && physical(v, scale) > p) --v;
    while (physical(v + 1, scale) <= p) ++v;
    const int first = physical(v, scale), count = physical(v + 1, scale) - first;
    return v - start + (p - first + 0.5) / count;
}

// The source matters if flipping S changes some result bit, so bits two apart are compared. 0xF0
// gives (0x3C ^ 0xF0) & 0x33 = 0, no source; 0xCC gives 0x33.
bool usesSource(std::uint8_t index) { return ((index >> 2) ^ index) & 0x33; }
bool usesPattern(std::uint8_t index) { return ((index >> 4) ^ index) & 0x0F; }

struct Side {
    DcData* dc = nullptr;
    Target target;
};

Side sideOf(Dc handle) {
    Side s;
    s.dc = find<DcData>(handle.id);
    if (s.dc) s.target = targetOf(*s.dc);
    return s;
}

// A missing or hollow brush counts as black here, so the transfer still runs.
QRgb patternOf(Side& dst) {
    auto* brush = find<BrushData>(dst.dc->brush.id);
    if (!brush || brush->hollow) return 0xFF000000;
    return toPixel(brush->colour, dst.target.monochrome);
}

// A source pixel in the destination's form (rule 8 of Gdi.h).
QRgb convert(QRgb s, bool sourceMono, const DcData& src, bool destMono, const DcData& dst) {
    // Set bits take the destination's background colour and clear bits its text colour.
    if (sourceMono && !destMono) return toPixel((s & 0xFFFFFF) ? dst.bkColour : dst.textColour, false);
    // The reverse direction looks at the source context: only pixels equal to its background
    // colour become white.
    if (!sourceMono && destMono) return fromPixel(s) == src.bkColour ? 0xFFFFFFFF : 0xFF000000;
    return s;
}

bool transfer(Dc dstHandle, int x, int y, int width, int height, Dc srcHandle, int srcX, int srcY, int srcWidth,
              int srcHeight, std::uint32_t ropCode) {
    const auto index = std::uint8_t(ropCode >> 16);
    Side dst = sideOf(dstHandle);
    // Extents below 1 are refused, so a negative size does not mirror the picture.
    if (!dst.target || width < 1 || height < 1) return false;
    const bool needSource = usesSource(index);
    Side src;
    QImage source;
    // An operation that ignores the source never looks up srcHandle, so an empty handle is
    // accepted there.
    if (needSource) {
        src = sideOf(srcHandle);
        if (!src.target || srcWidth < 1 || srcHeight < 1) return false;
        // A copy, so that a transfer within one bitmap reads the old pixels.
        source = src.target.image->copy();
    }
    const QRgb pattern = usesPattern(index) ? patternOf(dst) : 0xFF000000;
    const QRegion area = QRegion(x, y, width, height) & dst.target.clip;
    const qreal kd = dst.target.scale, ks = needSource ? src.target.scale : 1;
    for (const QRect& r : area) {
        const QRect p = physicalRect(dst.target, r);
        for (int py = p.top(); py <= p.bottom(); ++py) {
            auto* line = reinterpret_cast<QRgb*>(dst.target.image->scanLine(py));
            // Scales the offset of the pixel's centre. With 2 source rows stretched over 4 at
            // ratio 1, row 1 gives 1.5 * 2 / 4 = 0.75, still inside the first source row.
            const int sy = samplePixel(srcY, blockOffset(py, y, kd) * srcHeight / height, ks);
            for (int px = p.left(); px <= p.right(); ++px) {
                QRgb s = 0xFF000000;
                if (needSource) {
                    const int sx = samplePixel(srcX, blockOffset(px, x, kd) * srcWidth / width, ks);
                    // Destination pixels whose source lies outside the bitmap stay as they were,
                    // and the call still succeeds.
                    if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
                    s = convert(source.pixel(sx, sy), src.target.monochrome, *src.dc, dst.target.monochrome, *dst.dc);
                }
                line[px] = applyRop(index, pattern, s, line[px]);
            }
        }
    }
    return true;
}

}  // namespace

bool bitBlt(Dc dst, int x, int y, int width, int height, Dc src, int srcX, int srcY, std::uint32_t ropCode) {
    return transfer(dst, x, y, width, height, src, srcX, srcY, width, height, ropCode);
}

bool stretchBlt(Dc dst, int x, int y, int width, int height, Dc src, int srcX, int srcY, int srcWidth, int srcHeight,
                std::uint32_t ropCode) {
    return transfer(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, ropCode);
}

bool patBlt(Dc dst, int x, int y, int width, int height, std::uint32_t ropCode) {
    // No source context is passed on, so operations that need one are refused first.
    if (usesSource(std::uint8_t(ropCode >> 16))) return false;
    return transfer(dst, x, y, width, height, Dc{}, 0, 0, 1, 1, ropCode);
}

bool drawIcon(Dc dc, int x, int y, Icon icon, int width, int height) {
    auto* context = find<DcData>(dc.id);
    auto* data = find<IconData>(icon.id);
    if (!context || !data) return false;
    Target t = targetOf(*context);
    if (!t) return false;
    // Only when both are zero does the icon's own size apply; a single zero fails the test below.
    if (width == 0 && height == 0) {
        width = data->image.width();
        height = data->image.height();
    }
    if (width < 1 || height < 1) return false;
    const QImage& image = data->image;
    for (const QRect& logical : QRegion(x, y, width, height) & t.clip) {
        const QRect r = physicalRect(t, logical);
        for (int dy = r.top(); dy <= r.bottom(); ++dy) {
            // The offset is not negative because the clipped area starts at y or later; the
            // minimum keeps rounding at the far edge inside the image.
            const int sy = std::min(image.height() - 1, int(blockOffset(dy, y, t.scale) * image.height() / height));
            for (int dx = r.left(); dx <= r.right(); ++dx) {
                const int sx = std::min(image.width() - 1, int(blockOffset(dx, x, t.scale) * image.width() / width));
                const QRgb s = image.pixel(sx, sy);
                const int a = qAlpha(s);
                if (a == 0) continue;
                const QRgb d = t.image->pixel(dx, dy);
                // Adding 127 rounds to nearest, and alpha 255 gives exactly sc. This needs colours
                // not premultiplied by alpha, which the ARGB32 format of stored icons provides.
                const auto mix = [a](int sc, int dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
                const Colour blended = rgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
                t.image->setPixel(dx, dy, toPixel(blended, t.monochrome));
            }
        }
    }
    return true;
}

}  // namespace murvo::platform::gdi
