/*
 * Turns rectangles, ellipses and polygons into sets of whole pixels and keeps them as region
 * objects in the shared table. The ellipse and polygon scans go down row by row, work out the
 * covered x spans and hand them to a collector, which merges them into rectangles for a QRegion.
 * The exported functions store such a set under a new id, or look ids up again to combine, test or
 * read regions. Spans and bounds are half-open, so right and bottom edges lie outside the shape.
 */
#include "platform/gdi/GdiObjects.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace murvo::platform::gdi {

namespace detail {

namespace {

using Span = std::pair<int, int>;  // [first, end) of one row

// Builds a region from the spans of consecutive rows, joining rows whose
// spans are equal so that a rectangle stays one rectangle.
class RowRegion {
public:
    // Rows must arrive in increasing y, because setRects expects rectangles sorted by y, then x,
    // without overlaps.
    void addRow(int y, std::vector<Span> spans) {
        std::sort(spans.begin(), spans.end());
        std::vector<Span> merged;
        for (const Span& s : spans) {
            // Drops empty spans, such as crossings at 2.2 and 2.9 that both round up to 3.
            if (s.first >= s.second) continue;
            // Touching spans join too: [2, 5) and [5, 8) become [2, 8). The max keeps the longer
            // end when one span lies inside another.
            if (!merged.empty() && s.first <= merged.back().second) merged.back().second = std::max(merged.back().second, s.second);
            else merged.push_back(s);
        }
        // The last merged.size() rectangles are those of the row above, so growing them downwards
        // covers this row as well.
        if (!merged.empty() && merged == last_ && y == lastY_ + 1) {
            for (qsizetype i = rects_.size() - qsizetype(merged.size()); i < rects_.size(); ++i)
                rects_[i].setBottom(y);
        } else {
            for (const Span& s : merged) rects_.append(QRect(s.first, y, s.second - s.first, 1));
        }
        // Stored even when empty, so that equal rows on both sides of a gap are not joined.
        last_ = std::move(merged);
        lastY_ = y;
    }
    QRegion region() const {
        QRegion r;
        if (!rects_.isEmpty()) r.setRects(rects_.constData(), int(rects_.size()));
        return r;
    }

private:
    QVector<QRect> rects_;
    std::vector<Span> last_;
    int lastY_ = 0;
};

}  // namespace

QRegion polygonPixels(std::span<const Point> points, FillMode mode) {
    if (points.size() < 3) return {};
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    RowRegion rows;
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i];
            const Point b = points[(i + 1) % points.size()];
            // A horizontal edge has no single crossing and would divide by zero below; its
            // neighbours bound the row.
            if (a.y == b.y) continue;
            // Half-open in y: an edge counts on its upper end's row, not on its lower end's.
            const bool down = a.y < b.y;
            const Point upper = down ? a : b;
            const Point lower = down ? b : a;
            if (y < upper.y || y >= lower.y) continue;
            // The edge from (0, 0) to (3, 2) crosses row 1 at 1.5, so the first pixel inside is 2.
            const double x = upper.x + double(y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        std::vector<Span> spans;
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Crossings at 0, 2, 6 and 8 with directions 1, 1, -1, -1 give windings 1, 2, 1, which
            // fills all three spans. The other mode counts 1, 2, 3 and leaves the middle span
            // empty.
            winding += mode == FillMode::Winding ? crossings[i].direction : 1;
            const bool inside = mode == FillMode::Winding ? winding != 0 : (winding % 2) != 0;
            // Points on the left edge are inside, on the right edge outside.
            if (inside) spans.push_back({int(std::ceil(crossings[i].x)), int(std::ceil(crossings[i + 1].x))});
        }
        rows.addRow(y, std::move(spans));
    }
    return rows.region();
}

QRegion ellipsePixels(int left, int top, int right, int bottom) {
    // Wide integers, because the test multiplies four lengths: 216 to the fourth power already
    // exceeds an int.
    const long long A = right - left, B = bottom - top;
    if (A <= 0 || B <= 0) return {};
    RowRegion rows;
    // In doubled coordinates the centre of pixel x is 2x + 1 and the ellipse's
    // centre left + right, so the test stays in whole numbers.
    for (int y = top; y < bottom; ++y) {
        const long long Y = 2LL * y + 1 - (top + bottom);
        // Starts inverted, so a row without a covered pixel is dropped by addRow, as in the top
        // row of a 2 x 8 ellipse.
        int first = right, end = left;
        for (int x = left; x < right; ++x) {
            const long long X = 2LL * x + 1 - (left + right);
            // In a 4 x 4 box, pixel (0, 0) gives 144 + 144, not below 256, and is outside; pixel
            // (1, 0) gives 16 + 144 and is inside.
            if (X * X * B * B + Y * Y * A * A < A * A * B * B) {
                first = std::min(first, x);
                end = x + 1;
            }
        }
        rows.addRow(y, {{first, end}});
    }
    return rows.region();
}

}  // namespace detail

using namespace detail;

// An empty or inverted rectangle still creates an object, holding an empty region.
Rgn createRectRgn(int left, int top, int right, int bottom) {
    QRegion r;
    if (right > left && bottom > top) r = QRegion(left, top, right - left, bottom - top);
    return Rgn{add(RgnData{r})};
}

Rgn createEllipticRgn(int left, int top, int right, int bottom) {
    return Rgn{add(RgnData{ellipsePixels(left, top, right, bottom)})};
}

Rgn createPolygonRgn(std::span<const Point> points, FillMode mode) {
    // Too few points give a null handle, not an empty region.
    if (points.size() < 3) return {};
    return Rgn{add(RgnData{polygonPixels(points, mode)})};
}

RegionKind combineRgn(Rgn dest, Rgn a, Rgn b, CombineMode mode) {
    auto* d = find<RgnData>(dest.id);
    auto* ra = find<RgnData>(a.id);
    // Copy ignores b, so a stands in for it and passes the check below.
    auto* rb = mode == CombineMode::Copy ? ra : find<RgnData>(b.id);
    if (!d || !ra || !rb) return RegionKind::Error;
    QRegion result;
    switch (mode) {
    case CombineMode::And: result = ra->region & rb->region; break;
    case CombineMode::Or: result = ra->region | rb->region; break;
    case CombineMode::Xor: result = ra->region ^ rb->region; break;
    case CombineMode::Diff: result = ra->region - rb->region; break;
    case CombineMode::Copy: result = ra->region; break;
    }
    // The result is complete before it is stored, so dest may be the same region as a or b.
    d->region = result;
    if (result.isEmpty()) return RegionKind::Null;
    return result.rectCount() == 1 ? RegionKind::Simple : RegionKind::Complex;
}

bool ptInRegion(Rgn region, int x, int y) {
    auto* r = find<RgnData>(region.id);
    return r && r->region.contains(QPoint(x, y));
}

// An unknown id reads the same as an empty region.
QRegion regionPixels(Rgn region) {
    auto* r = find<RgnData>(region.id);
    return r ? r->region : QRegion();
}

}  // namespace murvo::platform::gdi
