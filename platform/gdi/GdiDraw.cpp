/*
 * Draws single pixels, lines, outlined shapes, region fills and focus frames into the surface
 * behind a device context. Calls look up their context and a fresh target first and fail if either
 * is missing; line and shape calls also need the selected pen and brush. Solid areas go out as
 * regions, while dashed outlines are stepped pixel by pixel through one stroke object that carries
 * the dash position. Coordinates are logical, and the target's clip limits what is touched. The
 * current position is shared state that links moveTo with lineTo.
 */
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace murvo::platform::gdi {

using namespace detail;

namespace {

// On and off runs of the styled pens, in pixels.
std::vector<int> dashes(PenStyle style) {
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Draws pixels with one pen; the dash pattern runs on from pixel to pixel
// over every segment of one call.
class Stroke {
public:
    // Dash patterns apply only to pens one pixel wide; wider pens get an empty pattern and draw
    // solid.
    Stroke(Target& target, const PenData& pen, const DcData& dc)
        : target_(target), pen_(pen), pattern_(pen.width == 1 ? dashes(pen.style) : std::vector<int>{}),
          ink_(toPixel(pen.colour, target.monochrome)), gap_(toPixel(dc.bkColour, target.monochrome)),
          opaqueGaps_(dc.bkMode == BkMode::Opaque) {
        for (int run : pattern_) period_ += run;
    }

    // Callers have to test this themselves, since put draws with a null pen as with any other.
    bool visible() const { return pen_.style != PenStyle::Null; }

    void put(int x, int y) {
        const bool on = isOn();
        // Gap pixels count as steps too; otherwise the pattern would never leave its first gap.
        ++step_;
        if (!on) {
            if (opaqueGaps_) plot(target_, x, y, gap_);
            return;
        }
        // Centres the square nib on the pixel. Width 3 covers -1 to 1; width 4 covers -1 to 2,
        // because the division truncates, so the extra pixel lies right and below.
        const int from = -(pen_.width - 1) / 2;
        for (int dy = from; dy < from + pen_.width; ++dy)
            for (int dx = from; dx < from + pen_.width; ++dx) plot(target_, x + dx, y + dy, ink_);
    }

    // Bresenham from a towards b, b itself left out.
    void line(Point a, Point b) {
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        int x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            put(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

private:
    bool isOn() const {
        if (period_ == 0) return true;
        // Even entries are on, odd ones off. For {18, 6} the period is 24: steps 0 to 17 draw, 18
        // to 23 are gap, and 24 draws again.
        int at = step_ % period_;
        for (std::size_t i = 0; i < pattern_.size(); ++i) {
            if (at < pattern_[i]) return i % 2 == 0;
            at -= pattern_[i];
        }
        return true;
    }

    Target& target_;
    const PenData& pen_;
    std::vector<int> pattern_;
    int period_ = 0;
    int step_ = 0;
    QRgb ink_, gap_;
    bool opaqueGaps_;
};

// The pointers lead into the object table and are looked up again for each drawing call. The set
// is usable only when all four parts were found.
struct Tools {
    DcData* dc = nullptr;
    Target target;
    PenData* pen = nullptr;
    BrushData* brush = nullptr;
    explicit operator bool() const { return dc && target && pen && brush; }
};

Tools toolsOf(Dc handle) {
    Tools t;
    t.dc = find<DcData>(handle.id);
    if (!t.dc) return t;
    t.target = targetOf(*t.dc);
    t.pen = find<PenData>(t.dc->pen.id);
    t.brush = find<BrushData>(t.dc->brush.id);
    return t;
}

void fillWithBrush(Tools& t, const QRegion& area) {
    // A hollow brush leaves the interior untouched.
    if (!t.brush->hollow) fill(t.target, area, toPixel(t.brush->colour, t.target.monochrome));
}

// A frame of styled pixels drawn in order round its outline, so that the
// dash pattern runs along it.
void strokeInOrder(Tools& t, std::vector<QPoint> pixels, QPointF centre) {
    // Sorts by the angle of each pixel's centre about the middle. With y growing downwards the
    // order runs clockwise on screen, starting at the left. It suits rings one pixel thick, the
    // only ones passed here.
    std::sort(pixels.begin(), pixels.end(), [centre](const QPoint& a, const QPoint& b) {
        return std::atan2(a.y() + 0.5 - centre.y(), a.x() + 0.5 - centre.x()) <
               std::atan2(b.y() + 0.5 - centre.y(), b.x() + 0.5 - centre.x());
    });
    Stroke stroke(t.target, *t.pen, *t.dc);
    for (const QPoint& p : pixels) stroke.put(p.x(), p.y());
}

std::vector<QPoint> pixelsOf(const QRegion& region) {
    std::vector<QPoint> out;
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) out.emplace_back(x, y);
    return out;
}

}  // namespace

Colour setPixel(Dc dc, int x, int y, Colour colour) {
    auto* context = find<DcData>(dc.id);
    if (!context) return kInvalidColour;
    Target t = targetOf(*context);
    if (!t || !t.clip.contains(QPoint(x, y))) return kInvalidColour;
    plot(t, x, y, toPixel(colour, t.monochrome));
    // Reads the pixel back, so on a monochrome bitmap the caller learns the colour really stored
    // rather than the one asked for.
    return fromPixel(pixelAt(t, x, y));
}

Colour getPixel(Dc dc, int x, int y) {
    auto* context = find<DcData>(dc.id);
    if (!context) return kInvalidColour;
    Target t = targetOf(*context);
    if (!t || !t.clip.contains(QPoint(x, y))) return kInvalidColour;
    return fromPixel(pixelAt(t, x, y));
}

Point moveTo(Dc dc, int x, int y) {
    auto* context = find<DcData>(dc.id);
    if (!context) return {};
    return std::exchange(context->position, Point{x, y});
}

bool lineTo(Dc dc, int x, int y) {
    Tools t = toolsOf(dc);
    if (!t) return false;
    // Each call has its own stroke, so dashes restart with every lineTo, whereas polyline carries
    // them across its points.
    Stroke stroke(t.target, *t.pen, *t.dc);
    if (stroke.visible()) stroke.line(t.dc->position, {x, y});
    // The position moves even when a null pen draws nothing.
    t.dc->position = {x, y};
    return true;
}

bool polyline(Dc dc, std::span<const Point> points) {
    Tools t = toolsOf(dc);
    // The current position is neither read nor changed here, and the last point itself stays
    // undrawn.
    if (!t || points.size() < 2) return false;
    Stroke stroke(t.target, *t.pen, *t.dc);
    if (!stroke.visible()) return true;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) stroke.line(points[i], points[i + 1]);
    return true;
}

bool rectangle(Dc dc, int left, int top, int right, int bottom) {
    Tools t = toolsOf(dc);
    if (!t) return false;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const QRect whole(left, top, right - left, bottom - top);
    if (t.pen->style == PenStyle::Null) {
        // Without an outline the filled area is one pixel smaller each way: corners (0,0) and
        // (10,8) fill 9 by 7 pixels.
        fillWithBrush(t, QRegion(left, top, right - left - 1, bottom - top - 1));
        return true;
    }
    const int w = t.pen->width;
    // The outline grows inwards. A 10 by 8 rectangle with pen width 1 leaves an 8 by 6 interior;
    // if nothing is left, the frame takes the whole rectangle.
    const QRect inner = whole.adjusted(w, w, -w, -w);
    const QRegion frame = QRegion(whole) - QRegion(inner.isValid() ? inner : QRect());
    if (inner.isValid()) fillWithBrush(t, QRegion(inner));
    if (dashes(t.pen->style).empty() || w > 1) {
        fill(t.target, frame, toPixel(t.pen->colour, t.target.monochrome));
    } else if (!whole.isEmpty()) {
        const Point corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        Stroke stroke(t.target, *t.pen, *t.dc);
        for (int i = 0; i < 4; ++i) stroke.line(corners[i], corners[i + 1]);
        // In a 1 by 1 rectangle every leg has equal ends and draws nothing, so this call draws its
        // only pixel.
        if (whole.width() == 1 || whole.height() == 1) stroke.put(right - 1, bottom - 1);
    }
    return true;
}

bool ellipse(Dc dc, int left, int top, int right, int bottom) {
    Tools t = toolsOf(dc);
    if (!t) return false;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (t.pen->style == PenStyle::Null) {
        fillWithBrush(t, ellipsePixels(left, top, right - 1, bottom - 1));
        return true;
    }
    const int w = t.pen->width;
    const QRegion outer = ellipsePixels(left, top, right, bottom);
    const QRegion inner = ellipsePixels(left + w, top + w, right - w, bottom - w);
    fillWithBrush(t, inner);
    // Taking the interior out keeps the pen from painting over what the brush has just filled.
    const QRegion ring = outer - inner;
    if (dashes(t.pen->style).empty() || w > 1) fill(t.target, ring, toPixel(t.pen->colour, t.target.monochrome));
    else strokeInOrder(t, pixelsOf(ring), QPointF((left + right) / 2.0, (top + bottom) / 2.0));
    return true;
}

bool fillRgn(Dc dc, Rgn region, Brush brush) {
    auto* context = find<DcData>(dc.id);
    auto* r = find<RgnData>(region.id);
    auto* b = find<BrushData>(brush.id);
    if (!context || !r || !b) return false;
    Target t = targetOf(*context);
    if (!t) return false;
    // Uses the brush passed in, not the selected one. A hollow brush succeeds without drawing.
    if (!b->hollow) fill(t, r->region, toPixel(b->colour, t.monochrome));
    return true;
}

// Inverts every other logical pixel along the edge, so a second call with the same rectangle and
// clip restores the picture. The selected pen and brush play no part.
bool drawFocusRect(Dc dc, const Rect& rect) {
    auto* context = find<DcData>(dc.id);
    if (!context) return false;
    Target t = targetOf(*context);
    if (!t) return false;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
    auto invert = [&t](int x, int y) {
        if (((x + y) & 1) != 0 || !t.clip.contains(QPoint(x, y))) return;
        const QRect p = physicalRect(t, QRect(x, y, 1, 1));
        for (int py = p.top(); py <= p.bottom(); ++py)
            for (int px = p.left(); px <= p.right(); ++px)
                t.image->setPixel(px, py, t.image->pixel(px, py) ^ 0x00FFFFFF);
    };
    // Four strips that never overlap, so no pixel is inverted twice.
    for (int x = rect.left; x < rect.right; ++x) {
        invert(x, rect.top);
        // In a rectangle one pixel high both rows are the same, and a second inversion would undo
        // the first. The test on the right column guards width 1 likewise.
        if (rect.bottom - 1 > rect.top) invert(x, rect.bottom - 1);
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invert(rect.left, y);
        if (rect.right - 1 > rect.left) invert(rect.right - 1, y);
    }
    return true;
}

}  // namespace murvo::platform::gdi
